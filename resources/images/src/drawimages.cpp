// Draws the program's pictures and its Windows icon. Run through scripts/draw-images; the results are
// committed, so a normal build never runs this.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Icons are drawn on a 64-unit grid at four times the size and scaled down, for clean edges. Every picture
// is drawn once per scale: 1 for the plain file, 2 for its @2x form that high-DPI screens load.
constexpr int Oversample = 4;

// A 64 x 64 picture becomes 256 x 256 pixels at scale 1 and 512 x 512 at scale 2. The fill is
// needed because a new QImage holds undefined pixels.
QImage canvas(int width, int height, int scale)
{
    QImage image(width * Oversample * scale, height * Oversample * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Reduces the oversampled canvas to its final size, which averages the edges. Width, height and
// scale must be those given to canvas; then both directions shrink by the same factor and ignoring
// the aspect ratio distorts nothing.
QImage finish(const QImage &image, int width, int height, int scale)
{
    return image.scaled(width * scale, height * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// After this call one drawing unit covers 4 pixels at scale 1 and 8 at scale 2, so the drawing
// code can use grid units throughout. Callers end the painter before they hand the image to
// finish.
void begin(QPainter &p, QImage &image, int scale)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Oversample * scale, Oversample * scale);
}

// The width is in grid units and grows with the painter's scale: 1.6 is 6.4 pixels on the canvas
// at scale 1 and 1.6 in the finished picture.
QPen outline(const QColor &color, qreal width = 1.6)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Symmetrical about y = 32: the shaft reaches from 24 to 40, the head from 10 to 54, with the
// point at x = 58.
QPainterPath arrowRight()
{
    QPainterPath path;
    path.moveTo(6, 24);
    path.lineTo(32, 24);
    path.lineTo(32, 10);
    path.lineTo(58, 32);
    path.lineTo(32, 54);
    path.lineTo(32, 40);
    path.lineTo(6, 40);
    path.closeSubpath();
    return path;
}

QImage drawArrow(bool right, int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    // Mirrors everything drawn afterwards, shadow included. Qt applies the last transform to a
    // point first, so x becomes -x and then 64 - x, and the point at 58 lands at 6. In the other
    // order the arrow would fall outside the canvas.
    if (!right) {
        p.translate(64, 0);
        p.scale(-1, 1);
    }
    // Soft shadow, then the body with a top light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(arrowRight().translated(1.5, 2));
    QLinearGradient fill(0, 10, 0, 54);
    fill.setColorAt(0, QColor("#8CC4FF"));
    fill.setColorAt(0.5, QColor("#3A8EE6"));
    fill.setColorAt(1, QColor("#1858B0"));
    p.setBrush(fill);
    p.setPen(outline(QColor("#0E3C7A"), 1.8));
    p.drawPath(arrowRight());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 80));
    // A translucent white shape within the upper half of the arrow, painted last so that it
    // lightens the gradient beneath.
    QPainterPath gloss;
    gloss.moveTo(8, 26);
    gloss.lineTo(34, 26);
    gloss.lineTo(34, 14.5);
    gloss.lineTo(50, 28);
    gloss.cubicTo(40, 31, 20, 31, 8, 31);
    gloss.closeSubpath();
    p.drawPath(gloss);
    p.end();
    return finish(image, 64, 64, scale);
}

QImage drawRefresh(int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    const QPointF centre(32, 33);
    const qreal radius = 20;
    // The ring runs clockwise from the arrow head at the top right round to just short of it.
    QPainterPath ring;
    // Qt counts arc angles counter-clockwise from three o'clock. The sweep of 280 degrees goes
    // from 60 over the top, the left and the bottom to 340, which leaves a gap of 80 degrees on
    // the right for the arrow head.
    ring.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60);
    ring.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60, 280);

    QPen shadow(QColor(0, 0, 0, 45), 11, Qt::SolidLine, Qt::FlatCap);
    // Shifts the painter for the shadow alone; the opposite shift below must stay in step with it,
    // or the ring and its head would move too.
    p.translate(1.2, 1.8);
    p.strokePath(ring, shadow);
    p.translate(-1.2, -1.8);

    // The same path is stroked 12 units wide in dark green and then 8.5 in light green, which
    // leaves a rim of 1.75 on both sides. Flat caps keep the ends exactly at their angles, so the
    // head can join there.
    QPen dark(QColor("#1E6B1E"), 12, Qt::SolidLine, Qt::FlatCap);
    p.strokePath(ring, dark);
    QLinearGradient green(0, 10, 0, 56);
    green.setColorAt(0, QColor("#9BE58A"));
    green.setColorAt(1, QColor("#2E9A2E"));
    p.strokePath(ring, QPen(QBrush(green), 8.5, Qt::SolidLine, Qt::FlatCap));

    // Arrow head at the ring's end (angle 340 degrees), pointing along the clockwise direction.
    const qreal end = qDegreesToRadians(340.0);
    // The centre of the head's base on the ring, not its point; about (50.8, 39.8). The sine is
    // subtracted because y grows downwards.
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    // At 340 degrees this is about (0.34, -0.94), so the head points up the screen and carries the
    // ring's sweep on into the gap.
    const QPointF along(-qSin(end), -qCos(end)); // clockwise tangent in screen coordinates
    const QPointF across(qCos(end), -qSin(end));
    QPainterPath head;
    // The base runs across the ring, 12 units to either side of it, and the point lies 14 units
    // further along the tangent.
    head.moveTo(tip + across * 12);
    head.lineTo(tip + along * 14);
    head.lineTo(tip - across * 12);
    head.closeSubpath();
    p.setPen(outline(QColor("#1E6B1E"), 1.8));
    p.setBrush(green);
    p.drawPath(head);
    p.end();
    return finish(image, 64, 64, scale);
}

// Painted from back to front: opening, door leaf, floor line, arrow. Changing the order would let
// a farther part cover a nearer one.
QImage drawQuit(int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    // Frame and the dark opening.
    p.setPen(outline(QColor("#4A2F12"), 1.6));
    p.setBrush(QColor("#2B2B33"));
    p.drawRect(QRectF(10, 6, 28, 52));
    // The open door leaf in perspective, hinged on the left.
    QLinearGradient wood(10, 0, 30, 0);
    wood.setColorAt(0, QColor("#C98A4B"));
    wood.setColorAt(1, QColor("#8E5524"));
    QPainterPath leaf;
    // The hinge side is as tall as the frame, 6 to 58, while the free edge spans 10 to 54; this
    // shortening gives the perspective.
    leaf.moveTo(10, 6);
    leaf.lineTo(26, 10);
    leaf.lineTo(26, 54);
    leaf.lineTo(10, 58);
    leaf.closeSubpath();
    p.setBrush(wood);
    p.drawPath(leaf);
    p.setPen(outline(QColor("#6B3F17"), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(13.5, 14), QPointF(23, 16));
    p.drawLine(QPointF(13.5, 50), QPointF(23, 48.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#F2D16B"));
    p.drawEllipse(QPointF(23, 33), 1.8, 1.8);
    // Floor line.
    p.setPen(outline(QColor("#4A2F12"), 1.6));
    p.drawLine(QPointF(6, 58), QPointF(42, 58));

    // The red arrow leaves through the opening to the right.
    QPainterPath arrow;
    // Starts at x = 28, just right of the leaf's edge at 26, and passes the frame's right side at
    // 38 to end at 60.
    arrow.moveTo(28, 28);
    arrow.lineTo(44, 28);
    arrow.lineTo(44, 19);
    arrow.lineTo(60, 33);
    arrow.lineTo(44, 47);
    arrow.lineTo(44, 38);
    arrow.lineTo(28, 38);
    arrow.closeSubpath();
    QLinearGradient red(0, 19, 0, 47);
    red.setColorAt(0, QColor("#FF8A80"));
    red.setColorAt(0.5, QColor("#E53935"));
    red.setColorAt(1, QColor("#A31515"));
    p.setBrush(red);
    p.setPen(outline(QColor("#6E0B0B"), 1.6));
    p.drawPath(arrow);
    p.end();
    return finish(image, 64, 64, scale);
}

// A calendar sheet with a coloured top band and binding rings; returns the grid's area.
QRectF drawCalendarSheet(QPainter &p, const QRectF &sheet, const QColor &band)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(sheet.translated(1.5, 2), 4, 4);
    p.setPen(outline(QColor("#555555"), 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 4, 4);
    const QRectF top(sheet.left(), sheet.top(), sheet.width(), 13);
    QPainterPath bandPath;
    bandPath.addRoundedRect(top, 4, 4);
    bandPath.addRect(QRectF(top.left(), top.top() + 6, top.width(), top.height() - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(bandPath.simplified());
    // The outline is drawn a second time, without a fill, because the band has covered its upper
    // part.
    p.setPen(outline(QColor("#555555"), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet, 4, 4);
    // Each ring is a thick dark stroke with a thin light one slightly left of its middle, which
    // makes it look round. They stand 4 units above the sheet, so the caller must leave that room.
    for (qreal x : {sheet.left() + sheet.width() * 0.28, sheet.left() + sheet.width() * 0.72}) {
        p.setPen(outline(QColor("#3A3A3A"), 2.6));
        p.drawLine(QPointF(x, sheet.top() - 4), QPointF(x, sheet.top() + 5));
        p.setPen(outline(QColor("#B0B0B0"), 1.0));
        p.drawLine(QPointF(x - 0.6, sheet.top() - 3), QPointF(x - 0.6, sheet.top() + 4));
    }
    // Keeps a margin of 4 units below the band and at the other edges. A sheet at (4, 8) of 50 x
    // 50 has its band down to 21 and returns (8, 25) with 42 x 29.
    return QRectF(sheet.left() + 4, top.bottom() + 4, sheet.width() - 8, sheet.bottom() - top.bottom() - 8);
}

QImage drawToday(int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    const QRectF grid = drawCalendarSheet(p, QRectF(4, 8, 50, 50), QColor("#D84A3A"));
    const int columns = 4, rows = 3;
    const qreal cw = grid.width() / columns, ch = grid.height() / rows;
    const int markedRow = 1, markedColumn = 2;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each cell is inset by 1.2 on every side, which leaves gaps of 2.4 between
            // neighbours. The 42 x 29 grid gives steps of 10.5 and about 9.7.
            const QRectF cell(grid.left() + c * cw + 1.2, grid.top() + r * ch + 1.2, cw - 2.4, ch - 2.4);
            if (r == markedRow && c == markedColumn) {
                p.setPen(outline(QColor("#B3261E"), 1.2));
                p.setBrush(QColor("#FFD54F"));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor("#CFD8DC"));
            }
            p.drawRoundedRect(cell, 1.5, 1.5);
        }
    }
    // The middle of the marked cell, derived from the same row and column as the highlight, so the
    // arrow follows if the mark is moved. Here it is (34.25, 39.5).
    const QPointF target(grid.left() + (markedColumn + 0.5) * cw, grid.top() + (markedRow + 0.5) * ch);
    // A blue arrow from the lower right points at the marked day.
    const QPointF from(61, 61);
    QLineF shaft(from, target);
    // setLength keeps the start and moves the end, so the tip stops 5 units before the target. The
    // head's point reaches 4 units beyond the tip and thus ends 1 unit short of the cell's middle.
    shaft.setLength(shaft.length() - 5);
    const QPointF tip = shaft.p2();
    const QPointF dir = (tip - from) / QLineF(from, tip).length();
    const QPointF normal(-dir.y(), dir.x());
    QPainterPath head;
    head.moveTo(tip + dir * 4);
    head.lineTo(tip - dir * 8 + normal * 6.5);
    head.lineTo(tip - dir * 8 - normal * 6.5);
    head.closeSubpath();
    // The shaft stops 6 units behind the tip, inside the head, whose back edge is at 8. The head
    // is painted later and hides the joint. Dark 7 under blue 4 leaves a rim of 1.5.
    p.setPen(outline(QColor("#0E3C7A"), 7));
    p.drawLine(from, tip - dir * 6);
    p.setPen(outline(QColor("#3A8EE6"), 4));
    p.drawLine(from, tip - dir * 6);
    p.setPen(outline(QColor("#0E3C7A"), 1.4));
    p.setBrush(QColor("#3A8EE6"));
    p.drawPath(head);
    p.end();
    return finish(image, 64, 64, scale);
}

// The program's icon on the 64-unit grid: the one source of every icon file (pictures, the desktop's
// sizes, the scalable one and the Windows icon).
void paintIcon(QPainter &p)
{
    // Expects a painter already scaled so that 64 units fill the picture, and leaves its pen and
    // brush changed. A change here reaches all the icon files, the SVG included.
    const QRectF page(8, 6, 48, 54);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(page.translated(1.5, 2), 3, 3);
    p.setPen(outline(QColor("#7A7A7A"), 1.2));
    p.setBrush(QColor("#FFFDF3"));
    p.drawRoundedRect(page, 3, 3);
    // Ruled lines and the margin of a note page.
    p.setPen(QPen(QColor("#8FB3E0"), 1.1));
    // Starts below the binding, which ends at 18. With the page ending at 60 this draws six lines,
    // from y = 26 to 56.
    for (qreal y = 26; y < page.bottom() - 3; y += 6)
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    p.setPen(QPen(QColor("#E57373"), 1.1));
    p.drawLine(QPointF(17, 18), QPointF(17, page.bottom() - 2));
    // The green calendar binding across the top.
    const QRectF binding(5, 4, 54, 14);
    QLinearGradient green(0, binding.top(), 0, binding.bottom());
    green.setColorAt(0, QColor("#7BD67B"));
    green.setColorAt(1, QColor("#2E8B3A"));
    p.setPen(outline(QColor("#1D5E26"), 1.4));
    p.setBrush(green);
    p.drawRoundedRect(binding, 3, 3);
    for (int i = 0; i < 5; ++i) {
        // Rings at 12, 22, 32, 42 and 52, evenly about the binding's middle at 32.
        const qreal x = 12 + i * 10;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#174A1E"));
        p.drawEllipse(QPointF(x, 14), 2.0, 2.0);
        p.setPen(outline(QColor("#505050"), 2.2));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree. This is the upper half of the ring, and the
        // lighter arc below covers 40 to 140 degrees of it as a highlight.
        p.drawArc(QRectF(x - 2.5, 1, 5, 13), 0, 180 * 16);
        p.setPen(outline(QColor("#D0D0D0"), 0.8));
        p.drawArc(QRectF(x - 2.5, 1, 5, 13), 40 * 16, 100 * 16);
    }
}

QImage drawIcon(int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    paintIcon(p);
    p.end();
    return finish(image, 64, 64, scale);
}

// The icon drawn straight onto a square of `size` pixels (4 times oversampled, then scaled down).
QImage drawIconSized(int size)
{
    // Every size is painted afresh from the shapes instead of being resampled from another icon.
    // For 48 pixels the canvas is 192 wide and one grid unit covers 3 pixels of it.
    QImage image(size * Oversample, size * Oversample, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size * Oversample / 64.0, size * Oversample / 64.0);
    paintIcon(p);
    p.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// The icon for the desktop's icon theme: one PNG per size and the scalable SVG, in `dir`.
bool writeThemeIcons(const QDir &dir)
{
    // Stops at the first file that cannot be written; files saved before it stay. For PNG the low
    // quality value of 9 asks for strong compression and costs no picture quality.
    for (int size : {48, 64, 128, 256}) {
        const QString file = dir.filePath(QStringLiteral("horolan-%1.png").arg(size));
        if (!drawIconSized(size).save(file, "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    QSvgGenerator svg;
    svg.setFileName(dir.filePath(QStringLiteral("horolan.svg")));
    // Size and view box both equal the 64-unit grid, so paintIcon's coordinates go into the file
    // without any scaling.
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Horolan"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p);
    // The document is completed when painting ends, so the painter has to be ended before the
    // result can be reported.
    return p.end();
}

// Line widths and hand lengths are all fractions of the radius, so the face keeps its proportions
// at any size.
void drawClockFace(QPainter &p, const QPointF &centre, qreal radius, qreal hour, qreal minute)
{
    // The gradient's centre sits a third of the radius up and to the left, as if light came from
    // there.
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor("#DCE3EA"));
    p.setPen(outline(QColor("#37474F"), radius / 5));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    p.setPen(outline(QColor("#37474F"), radius / 10));
    for (int i = 0; i < 12; ++i) {
        // Angles count clockwise from twelve o'clock, hence (sin, -cos): 0 degrees gives (0, -1),
        // straight up, and 90 gives (1, 0), three o'clock.
        const qreal a = qDegreesToRadians(i * 30.0);
        const QPointF d(qSin(a), -qCos(a));
        p.drawLine(centre + d * radius * 0.72, centre + d * radius * 0.84);
    }
    // The hour hand also moves with the minutes. At 10:10 it stands at (10 + 1/6) x 30 = 305
    // degrees and the minute hand at 60.
    const qreal ha = qDegreesToRadians((hour + minute / 60) * 30), ma = qDegreesToRadians(minute * 6);
    p.setPen(outline(QColor("#263238"), radius / 6));
    p.drawLine(centre, centre + QPointF(qSin(ha), -qCos(ha)) * radius * 0.48);
    p.setPen(outline(QColor("#C62828"), radius / 9));
    p.drawLine(centre, centre + QPointF(qSin(ma), -qCos(ma)) * radius * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#263238"));
    p.drawEllipse(centre, radius / 9, radius / 9);
}

QImage drawAuthentication(int scale)
{
    QImage image = canvas(64, 64, scale);
    QPainter p;
    begin(p, image, scale);
    QLinearGradient body(0, 8, 0, 60);
    body.setColorAt(0, QColor("#6D8FB5"));
    body.setColorAt(1, QColor("#2F4A6B"));
    p.setPen(outline(QColor("#1E2F44"), 1.4));
    p.setBrush(body);
    p.drawEllipse(QPointF(26, 19), 11, 12);
    QPainterPath shoulders;
    shoulders.moveTo(4, 60);
    shoulders.cubicTo(4, 40, 14, 33, 26, 33);
    shoulders.cubicTo(38, 33, 48, 40, 48, 60);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // The clock sits in front, bottom right, with a white rim to separate it from the figure.
    p.setPen(Qt::NoPen);
    // The face's outline is 13.5 / 5 = 2.7 wide and half of it lies outside the radius, so it
    // reaches 14.85. Of the white disc of 16 a rim of about 1.15 stays visible.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 46), 16, 16);
    drawClockFace(p, QPointF(47, 46), 13.5, 10, 10);
    p.end();
    return finish(image, 64, 64, scale);
}

// A pencil-like stroke: the path drawn twice with a little wobble, as a hand would.
class Sketcher
{
public:
    // The fixed seed makes each run draw the same picture. Strokes share one random sequence, so
    // adding, removing or reordering a stroke changes the wobble of those after it.
    explicit Sketcher(QPainter &painter) : p(painter), random(20240611) {}

    void line(QPointF a, QPointF b, qreal wobble = 1.4)
    {
        // Each pass moves both ends and bends the line through its own shifted control point, so
        // the two strokes nearly coincide but never need to match.
        for (int pass = 0; pass < 2; ++pass) {
            const QPointF ja = a + jitter(wobble), jb = b + jitter(wobble);
            const QPointF mid = (ja + jb) / 2 + jitter(wobble * 1.5);
            QPainterPath path(ja);
            path.quadTo(mid, jb);
            p.setPen(pen(pass));
            p.drawPath(path);
        }
    }

    void polyline(const QVector<QPointF> &points, qreal wobble = 1.4)
    {
        // Each segment is a stroke of its own, so corners meet only roughly. Fewer than two points
        // draw nothing.
        for (int i = 1; i < points.size(); ++i)
            line(points[i - 1], points[i], wobble);
    }

    void ellipse(QPointF centre, qreal rx, qreal ry, qreal wobble = 1.6)
    {
        for (int pass = 0; pass < 2; ++pass) {
            QPainterPath path;
            // A random start for each pass puts the overlapping ends at different places on the
            // outline.
            const qreal start = random.bounded(360.0);
            const int steps = 48;
            // A hand overshoots the start a little when closing a circle.
            for (int i = 0; i <= steps + 3; ++i) {
                const qreal a = qDegreesToRadians(start + i * 360.0 / steps);
                const QPointF pt = centre + QPointF(qCos(a) * rx, qSin(a) * ry) + jitter(wobble * 0.5);
                if (i == 0)
                    path.moveTo(pt);
                else
                    path.lineTo(pt);
            }
            p.setPen(pen(pass));
            p.drawPath(path);
        }
    }

private:
    QPointF jitter(qreal amount)
    {
        // generateDouble lies from 0 up to but not including 1, so each coordinate moves by at
        // most the given amount either way: 0.25 with an amount of 1.4 gives -0.7.
        return QPointF((random.generateDouble() - 0.5) * 2 * amount, (random.generateDouble() - 0.5) * 2 * amount);
    }

    QPen pen(int pass) const
    {
        // The first pass is broad and nearly opaque, the second thinner and fainter, like a line
        // gone over again lightly.
        QPen pen(pass == 0 ? QColor(40, 44, 52, 230) : QColor(40, 44, 52, 120), pass == 0 ? 2.4 : 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    QPainter &p;
    QRandomGenerator random;
};

QImage drawSplash(int scale)
{
    // Painted directly at its final size on opaque white, without the icons' oversampling;
    // positions are in units of a 640 x 480 picture.
    QImage image(640 * scale, 480 * scale, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    Sketcher s(p);

    // A desk scene: a wall clock on the left, a calendar sheet with a ticked day, a pencil.
    const QPointF clock(200, 170);
    s.ellipse(clock, 92, 92);
    s.ellipse(clock, 80, 80, 1.2);
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        const QPointF d(qSin(a), -qCos(a));
        // Every third mark ends at 76 instead of 72, so the quarter hours stand out.
        s.line(clock + d * 64, clock + d * (i % 3 == 0 ? 76 : 72), 0.6);
    }
    // Hands at 305 and 60 degrees show ten past ten, the same time as the clock in
    // drawAuthentication.
    s.line(clock, clock + QPointF(qSin(qDegreesToRadians(305.0)), -qCos(qDegreesToRadians(305.0))) * 42, 0.8);
    s.line(clock, clock + QPointF(qSin(qDegreesToRadians(60.0)), -qCos(qDegreesToRadians(60.0))) * 62, 0.8);
    s.ellipse(clock, 5, 5, 0.4);
    // Bells and legs of an alarm clock.
    s.ellipse(clock + QPointF(-62, -82), 22, 14);
    s.ellipse(clock + QPointF(62, -82), 22, 14);
    s.line(clock + QPointF(-60, 70), clock + QPointF(-80, 96));
    s.line(clock + QPointF(60, 70), clock + QPointF(80, 96));

    // Calendar sheet.
    const QRectF sheet(352, 92, 190, 170);
    s.polyline({sheet.topLeft(), sheet.topRight(), sheet.bottomRight(), sheet.bottomLeft(), sheet.topLeft()});
    s.line(QPointF(sheet.left(), sheet.top() + 34), QPointF(sheet.right(), sheet.top() + 34));
    for (qreal x : {sheet.left() + 45, sheet.left() + 95, sheet.left() + 145})
        s.ellipse(QPointF(x, sheet.top() + 2), 6, 12, 0.6);
    // Five columns of 38 and, below the 34-unit header, four rows of 34. The loops below start at
    // 1 because the sheet's outline and header line already form the outer edges.
    const qreal cellW = sheet.width() / 5, cellH = (sheet.height() - 34) / 4;
    for (int c = 1; c < 5; ++c)
        s.line(QPointF(sheet.left() + c * cellW, sheet.top() + 34), QPointF(sheet.left() + c * cellW, sheet.bottom()),
               1.0);
    for (int r = 1; r < 4; ++r)
        s.line(QPointF(sheet.left(), sheet.top() + 34 + r * cellH),
               QPointF(sheet.right(), sheet.top() + 34 + r * cellH), 1.0);
    // Ticks on the days already worked, a circle around today.
    for (int day = 0; day < 7; ++day) {
        // Seven ticks fill the first row and two cells of the second: day 6 falls in row 1, column
        // 1. The circle below is centred on row 1, column 2, the next cell.
        const int r = day / 5, c = day % 5;
        const QPointF o(sheet.left() + c * cellW + 9, sheet.top() + 34 + r * cellH + 18);
        s.polyline({o, o + QPointF(7, 8), o + QPointF(20, -10)}, 0.7);
    }
    s.ellipse(QPointF(sheet.left() + 2.5 * cellW, sheet.top() + 34 + 1.5 * cellH), cellW * 0.62, cellH * 0.62, 1.2);

    // A pencil lying in front.
    const QPointF tip(560, 300), back(380, 330);
    const QPointF dir = (tip - back) / QLineF(back, tip).length();
    // At right angles to the pencil and 9 units long, so adding and subtracting it gives a body 18
    // wide. The sharpened part begins 26 units before the tip.
    const QPointF n(-dir.y() * 9, dir.x() * 9);
    s.polyline({back + n, tip - dir * 26 + n, tip, tip - dir * 26 - n, back - n, back + n}, 0.8);
    s.line(tip - dir * 26 + n, tip - dir * 26 - n, 0.6);
    s.line(back + dir * 22 + n, back + dir * 22 - n, 0.6);
    // The desk's edge.
    s.line(QPointF(60, 300), QPointF(360, 304), 2.0);

    // The name, written by hand below the sketch.
    QFont script(QStringLiteral("Z003"));
    // The size is in drawing units, so the text doubles with the painter's scale like the sketch.
    // If the font family is not installed, Qt substitutes another one and the name looks
    // different.
    script.setPixelSize(118);
    script.setItalic(true);
    p.setFont(script);
    p.setPen(QColor("#1F3A68"));
    const QRectF nameArea(0, 318, 640, 130);
    p.drawText(nameArea, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Horolan"));
    // A flourish under the name.
    QPainterPath swash(QPointF(190, 440));
    swash.cubicTo(QPointF(280, 458), QPointF(400, 425), QPointF(470, 444));
    QPen ink(QColor("#1F3A68"), 3.0);
    ink.setCapStyle(Qt::RoundCap);
    p.setPen(ink);
    p.drawPath(swash);
    p.end();
    return image;
}

// A Windows icon file with 32-bit DIB images of the given sizes (up to 256 for high-DPI desktops).
bool writeIco(const QImage &source, const QString &path, const QList<int> &sizes)
{
    // The images are encoded first because the directory at the head of the file must state each
    // one's size and offset.
    QList<QByteArray> entries;
    for (int size : sizes) {
        const QImage image = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        // The mask has one bit per pixel, and its rows are padded to 32 bits: 4 bytes for 16
        // pixels, 8 for 48.
        const int maskStride = ((size + 31) / 32) * 4;
        // The 40-byte bitmap header. Its height is doubled because it counts the colour rows and
        // the mask rows together. For size 16 the data length is 16 x 16 x 4 + 4 x 16 = 1088.
        out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(32) << quint32(0)
            << quint32(size * size * 4 + maskStride * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        // Bitmap rows are stored from the bottom up, and each pixel as blue, green, red, alpha.
        // The conversion to ARGB32 above matters here: the colours must not be premultiplied by
        // alpha.
        for (int y = size - 1; y >= 0; --y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
                    << quint8(qAlpha(line[x]));
        }
        // The AND mask stays clear: the alpha channel decides.
        for (int i = 0; i < maskStride * size; ++i)
            out << quint8(0);
        entries << data;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    // Image data starts after the 6-byte header and one 16-byte entry per image; for seven sizes
    // that is 6 + 112 = 118.
    quint32 offset = 6 + 16 * sizes.size();
    for (int i = 0; i < sizes.size(); ++i) {
        // Width and height are single bytes, which cannot hold 256; the format uses 0 for that
        // size.
        out << quint8(sizes[i] >= 256 ? 0 : sizes[i]) << quint8(sizes[i] >= 256 ? 0 : sizes[i]) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(entries[i].size()) << offset;
        // A 16-pixel image takes 40 + 1088 = 1128 bytes, so the one after it starts at 118 + 1128
        // = 1246.
        offset += entries[i].size();
    }
    // Written raw and in directory order, as the offsets assume. Streaming a QByteArray with <<
    // would put its length in front and shift the data.
    for (const QByteArray &entry : entries)
        out.writeRawData(entry.constData(), entry.size());
    return file.error() == QFileDevice::NoError;
}

} // namespace

// Returns 2 for a wrong number of arguments and 1 at the first file that cannot be written;
// pictures saved until then remain. The target folders must already exist, since saving does not
// create them.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: drawimages <images dir> <icon file> <theme icons dir>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Each entry pairs a file's base name with a function that takes the scale. The two arrows
    // need lambdas because drawArrow also wants a direction.
    const struct
    {
        const char *name;
        std::function<QImage(int)> draw;
    } pictures[] = {
        {"splash", drawSplash},
        {"authentication", drawAuthentication},
        {"icon", drawIcon},
        {"previous", [](int scale) { return drawArrow(false, scale); }},
        {"next", [](int scale) { return drawArrow(true, scale); }},
        {"today", drawToday},
        {"refresh", drawRefresh},
        {"quit", drawQuit},
    };
    for (const auto &picture : pictures) {
        for (int scale : {1, 2}) {
            const QString file = QLatin1String(picture.name) +
                                 (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + QStringLiteral(".png");
            if (!picture.draw(scale).save(dir.filePath(file), "PNG", 9)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    // Scale 4 yields 256 pixels, the largest size in the list, so no entry has to be enlarged.
    if (!writeIco(drawIcon(4), QString::fromLocal8Bit(argv[2]), {16, 24, 32, 48, 64, 128, 256})) {
        std::fprintf(stderr, "cannot write the icon file\n");
        return 1;
    }
    if (!writeThemeIcons(QDir(QString::fromLocal8Bit(argv[3])))) {
        std::fprintf(stderr, "cannot write the theme icons\n");
        return 1;
    }
    return 0;
}
