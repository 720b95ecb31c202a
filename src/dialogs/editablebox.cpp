#include "editablebox.h"

#include <QAccessible>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>

void setUpEditableBox(QComboBox *box, const QString &name, const QString &description)
{
    if (!box->isEditable())
        box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Enter looks for an item with the typed text by the completer's case rule; ignoring case it would
    // turn a typed "g" into the item "G". Suggestions come as a list below the field: inline completion
    // would add to what was typed.
    if (QCompleter *completer = box->completer()) {
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
    }

    QLineEdit *edit = box->lineEdit();
    // A line edit made while its box is disabled is announced to accessibility before it is complete and
    // stays cached as a plain widget without a text interface: drop that object so the next query
    // builds the proper one.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(edit);
    if (interface && !interface->editableTextInterface())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));

    box->setAccessibleName(name);
    edit->setAccessibleName(name);
    labelForAssistiveTechnology(box, name);
    if (!description.isEmpty()) {
        box->setAccessibleDescription(description);
        edit->setAccessibleDescription(description);
    }
}

void labelForAssistiveTechnology(QComboBox *box, const QString &text)
{
    // The relation is looked for among the box's siblings; a box with a label of its own keeps that one.
    QWidget *parent = box->parentWidget();
    if (!parent)
        return;
    for (QLabel *sibling : parent->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling->buddy() == box)
            return;
    auto *label = new QLabel(text, parent);
    label->setObjectName(box->objectName() + QStringLiteral("Label"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(box);
    label->hide();
}
