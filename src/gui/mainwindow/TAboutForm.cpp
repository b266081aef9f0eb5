/*
 * Builds the about box at fixed pixel positions, with its picture painted in code. The constructor
 * makes the widgets as children of the dialog, which deletes them, and leaves the configuration
 * line hidden. showConfigFolder finds that line by its object name, fills it and shows it, so it
 * is called between construction and exec. The button and Esc both close the dialog.
 */
#include "gui/mainwindow/TAboutForm.h"

#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QTextDocument>

namespace {
// The label is sized to its text in the font it has now; a caller that changes the font must call
// adjustSize again.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("background: white;"));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Siblings made later lie on top, so the constructor adds the shapes before the picture and labels
// that stand on them.
QFrame* addShape(QWidget* parent, const char* name, const QRect& geometry, const QString& style) {
    auto* shape = new QFrame(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(geometry);
    shape->setStyleSheet(style);
    return shape;
}

const QString kMemoText = QStringLiteral(
    "Map editing as it was first programmed: by the author of the older editor this one derives from.\n"
    "INI files brought up to date: by the Tolvane contributors.\n"
    "\n"
    "Tip: to build a map from scratch, clear the whole map first and paint it anew.\n"
    "Tip: try tile and block changes in an external tile editor before you make them here.\n"
    "\n"
    "^_^ hAVE fUN!\n"
    "(see \"readme.txt\" for more details)");
} // namespace

// Relies on the constructor having made a label of exactly this object name; the result of
// findChild is used unchecked.
void TAboutForm::showConfigFolder(const QString& folder) {
    auto* label = findChild<QLabel*>(QStringLiteral("ConfigFolderLabel"));
    const QString caption = QStringLiteral("Configuration: ");
    const QFontMetrics metrics = label->fontMetrics();
    // A long path keeps its two ends; the whole of it is in the tool tip.
    const int room = label->width() - metrics.horizontalAdvance(caption);
    const QString path = QDir::toNativeSeparators(folder);
    // Only the path is shortened, to the room the caption leaves.
    label->setText(caption + metrics.elidedText(path, Qt::ElideMiddle, room));
    // A name that looks like markup is shown as written; a tool tip has no plain-text mode.
    label->setToolTip(Qt::mightBeRichText(path)
                          ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(path.toHtmlEscaped())
                          : path);
    label->show();
}

// Paints from back to front: a white disc, the yellow upper half, the outline with its middle
// line, then the two rings in the centre. Another order would cover parts already drawn.
QImage TAboutForm::ballPicture() {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 2 leaves room for the outline: its pen is 3 wide, so it reaches 1.5 outside
    // the ellipse and ends 0.5 inside the image.
    const QRectF ball(2, 2, 44, 44);
    QPainterPath top;
    top.moveTo(ball.left(), ball.center().y());
    // Starts at 180 degrees, the left end, and sweeps clockwise: from (2, 24) over (24, 2) to (46,
    // 24). closeSubpath then draws the straight edge back along the middle.
    top.arcTo(ball, 180, -180);
    top.closeSubpath();
    QRadialGradient shine(QPointF(16, 14), 30);
    shine.setColorAt(0, QColor(255, 250, 170));
    shine.setColorAt(1, QColor(236, 196, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(ball);
    p.setBrush(shine);
    p.drawPath(top);
    p.setPen(QPen(QColor(40, 36, 30), 3));
    p.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
    // Without this the outline's ellipse would be filled with the yellow brush and hide the white
    // half.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ball);
    p.setBrush(Qt::white);
    p.drawEllipse(ball.center(), 6.5, 6.5);
    p.setPen(QPen(QColor(40, 36, 30), 1.5));
    p.drawEllipse(ball.center(), 3, 3);
    return image;
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    // CustomizeWindowHint drops the default title bar buttons, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(330, 260);

    // The soft blue-grey of an inactive title bar's gradient.
    const QColor side(185, 209, 234);
    addShape(this, "Shape2", QRect(0, 0, 65, 217),
             QStringLiteral("background: %1; border: none;").arg(side.name()));
    addShape(this, "Shape1", QRect(64, 0, 265, 216),
             QStringLiteral("background: white; border: 1px solid white;"));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(16, 16, 49, 49);
    image->setPixmap(QPixmap::fromImage(ballPicture()));

    QLabel* name = addLabel(this, "AppNameLabel", QStringLiteral("Tolvane"), 136, 32);
    QFont nameFont(QStringLiteral("Verdana"));
    nameFont.setPixelSize(19);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // addLabel sized the label for the dialog's font; the larger one needs a new size.
    name->adjustSize();
    addLabel(this, "VersionLabel", QStringLiteral("Version 1.0"), 152, 56);

    auto* memo = new QPlainTextEdit(kMemoText, this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setGeometry(72, 80, 249, 81);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    addLabel(this, "Label2", QStringLiteral("^_^ hAVE fUN!"), 80, 176);
    addLabel(this, "Label1", QStringLiteral("(see \"readme.txt\" for more details)    "), 80, 192);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(0, 216, 330, 2);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* button = new QPushButton(QStringLiteral("KO"), this);
    button->setObjectName(QStringLiteral("Button1"));
    button->setGeometry(248, 232, 75, 23);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes a dialog as well, so the button is also the cancel button.

    auto* folder = new QLabel(this);
    folder->setObjectName(QStringLiteral("ConfigFolderLabel"));
    // The line ends at x 240, 8 pixels before the button. Its width of 232 is also the room
    // showConfigFolder shortens the path to.
    folder->setGeometry(8, 232, 232, 23);
    folder->setTextFormat(Qt::PlainText);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->hide();

    // Moves the dialog's middle to the middle of the usable screen. For a usable area of 1920 x
    // 1040 at the origin, the centres are (959, 519) and (164, 129), so the top left corner goes
    // to (795, 390).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
