#pragma once

#include <QObject>

class QComboBox;

// Draws a combo box's current text elided in the middle when the box is narrower than the text, so that
// both the start of a project's label and its value in brackets stay visible; Qt would cut off the end.
// The whole text stays the box's tooltip and its accessible value.
class MiddleElide : public QObject
{
public:
    explicit MiddleElide(QComboBox *box);

    // The text the box shows at its present size.
    static QString shownText(const QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_box;
};
