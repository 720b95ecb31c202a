/*
 * Fills one timeline strip completely in its constructor; nothing is updated afterwards. The
 * booking type picks both the label and the background, and that background then goes to the style
 * sheet and to the colouring of the texts. The height is fixed before any text is set.
 */
#include "bookingstrip.h"
#include "ui_bookingstrip.h"

#include "horolansettings.h"
#include "stripnames.h"
#include "striptextcolor.h"
#include "striptimelabel.h"

BookingStrip::BookingStrip(int id, const QTime &time, const QString &type, const HorolanSettings &settings,
                           QWidget *parent)
    : QFrame(parent), ui(new Ui::BookingStrip)
{
    ui->setupUi(this);

    // Taken while the placeholders are shown, so every strip has the same height whatever its texts.
    const int height = minimumSizeHint().height();
    setMinimumHeight(height);
    setMaximumHeight(height);

    ui->labelTime->setText(time.toString(QStringLiteral("HH:mm")));
    alignStripTimeLabel(ui->labelTime);

    // The class selector keeps the background off the child labels, which a bare declaration would
    // reach too.
    const QString styleSheet = QStringLiteral("%0 { background-color: %1; }");
    const QString className = QString::fromLatin1(metaObject()->className());
    QString background;
    if (type == QLatin1String("K")) {
        background = settings.bookingStartBackgroundColor();
        ui->labelType->setText(tr("START"));
    } else if (type == QLatin1String("G")) {
        background = settings.bookingEndBackgroundColor();
        ui->labelType->setText(tr("END"));
    } else {
        background = settings.bookingOtherBackgroundColor();
        ui->labelType->setText(tr("UNKNOWN"));
    }
    setStyleSheet(styleSheet.arg(className, background));
    colourStripTexts(this, background);

    ui->labelId->setText(QString::number(id));
    // Reads the type back from its label, so it must follow the branches above.
    setAccessibleName(bookingStripName(ui->labelType->text(), time, id));
}

BookingStrip::~BookingStrip()
{
    // Frees only the struct of pointers; the widgets belong to this frame as their parent.
    delete ui;
}
