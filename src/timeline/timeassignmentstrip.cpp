#include "timeassignmentstrip.h"
#include "ui_timeassignmentstrip.h"

#include "horolansettings.h"
#include "stripnames.h"
#include "striptextcolor.h"
#include "striptimelabel.h"

TimeAssignmentStrip::TimeAssignmentStrip(int id, const QTime &timespan, const QString &project,
                                         const QString &subproject, const QString &workpackage, const QString &text,
                                         const HorolanSettings &settings, QWidget *parent)
    : QFrame(parent), ui(new Ui::TimeAssignmentStrip)
{
    ui->setupUi(this);

    // Taken while the placeholders are shown, so every strip has the same height whatever its texts.
    const int height = minimumSizeHint().height();
    setMinimumHeight(height);
    setMaximumHeight(height);

    const QString background = settings.timeAssignmentBackgroundColor();
    setStyleSheet(
        QStringLiteral("%0 { background-color: %1; }").arg(QString::fromLatin1(metaObject()->className()), background));
    colourStripTexts(this, background);

    // A null timespan is not 00:00 (running) and formats as an empty text.
    if (timespan == QTime(0, 0, 0, 0))
        ui->labelTime->setText(tr("Open"));
    else
        ui->labelTime->setText(timespan.toString(QStringLiteral("HH:mm")));

    alignStripTimeLabel(ui->labelTime);

    ui->labelProject->setText(project);
    ui->labelId->setText(QString::number(id));
    ui->labelSubproject->setText(subproject);
    ui->labelWorkpackage->setText(workpackage);
    ui->labelText->setText(text);
    // The window adds the clock time a running one began at, which only the day check knows.
    setAccessibleName(timeAssignmentStripName(project, timespan));
    setAccessibleDescription(timeAssignmentStripDescription(subproject, workpackage, text, id));
}

TimeAssignmentStrip::~TimeAssignmentStrip()
{
    delete ui;
}
