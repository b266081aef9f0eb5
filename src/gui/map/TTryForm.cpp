/*
 * Collects an offset, a size and a tileset number and passes them as a request to the callback
 * given at construction. The constructor lays the controls out at fixed positions with their
 * widest values, lets fitChildrenToText enlarge them, and only then has FormCreate put in the
 * current map's values. Try sends the request and leaves the window open, so several places can be
 * tried in turn.
 */
#include "gui/map/TTryForm.h"

#include "core/common/HexText.h"
#include "core/document/EditorDocument.h"
#include "core/document/MapTest.h"
#include "gui/widgets/FitToText.h"
#include "gui/widgets/ScreenPlacement.h"
#include "gui/widgets/SpinEdit.h"
#include "gui/widgets/ToolHost.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

TTryForm::TTryForm(ToolHost& host, std::function<void(const MapTestRequest&)> testMap)
    : QDialog(nullptr), m_host(host), m_testMap(std::move(testMap)) {
    setObjectName(QStringLiteral("TryForm"));
    setWindowTitle(QStringLiteral("Try Map"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    // Closed by Close, Esc or the close box, the window is destroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    // An open tester does not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(248, 196);

    GroupBox1 = new QGroupBox(QStringLiteral("Map Info to Be Tested"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 233, 153);
    Label1 = makeLabel("Label1", QStringLiteral("Map Start Address:"), 22, 30);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(152, 30, 65, 21);
    Label2 = makeLabel("Label2", QStringLiteral("X Size:"), 22, 54);
    SpinEdit1 = makeNumberField("SpinEdit1", kMaxSize, 56);
    Label3 = makeLabel("Label3", QStringLiteral("Y Size:"), 22, 86);
    SpinEdit2 = makeNumberField("SpinEdit2", kMaxSize, 88);
    Label4 = makeLabel("Label4", QStringLiteral("Tileset Number:"), 22, 118);
    SpinEdit3 = makeNumberField("SpinEdit3", kMaxTileset, 115);

    Button1 = new QPushButton(QStringLiteral("Try"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(160, 166, 79, 23);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(72, 166, 81, 23);
    // Otherwise Close would become the default button when it has the focus, and Enter would no
    // longer mean Try.
    Button2->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, [this] { m_host.guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The fields hold their widest values while the design grows to the font in use.
    Edit1->setText(QStringLiteral("FFFFFFFF"));
    setFixedSize(fitChildrenToText(this));
    // Must come after the fitting, since it overwrites the wide sample values with the map's own,
    // often shorter ones.
    FormCreate();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // The frame is centred rather than the contents, because move places a window by the
        // corner of its frame.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    moveOntoScreen(this);
}

QLabel* TTryForm::makeLabel(const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, GroupBox1);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    // No layout manages the group box, so the label has to be given its size here.
    label->resize(label->sizeHint());
    return label;
}

SpinEdit* TTryForm::makeNumberField(const char* name, int maximum, int top) {
    auto* field = new SpinEdit(GroupBox1);
    field->setObjectName(QLatin1String(name));
    field->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    field->setGeometry(152, top, 65, 22);
    field->setRange(1, maximum);
    // Starts at the maximum, the longest number the field can hold, so that the fitting leaves
    // room for it; 105000 needs six digits.
    field->setValue(maximum);
    return field;
}

void TTryForm::FormCreate() {
    // Copies the values at this moment; a map loaded later does not change the fields until this
    // is called again.
    const EditorState& state = m_host.document().state();
    Edit1->setText(hexText(state.map.MapOffset, 6));
    SpinEdit1->setValue(state.map.MapWidth);
    SpinEdit2->setValue(state.map.MapHeight);
    SpinEdit3->setValue(state.tileset.CurrentTileset);
}

MapTestRequest TTryForm::request() const {
    MapTestRequest request;
    // The offset stays as typed, without a check here, so the receiver of the request has to parse
    // it and deal with bad text.
    request.offsetText = Edit1->text();
    request.width = SpinEdit1->value();
    request.height = SpinEdit2->value();
    request.tileset = SpinEdit3->value();
    return request;
}

void TTryForm::Button1Click() {
    // A value typed and not yet left counts clamped, as leaving the field would make it.
    for (SpinEdit* field : {SpinEdit1, SpinEdit2, SpinEdit3})
        field->setValue(field->value());
    m_testMap(request());
}

void TTryForm::Button2Click() {
    // Because of WA_DeleteOnClose this also destroys the window. Qt defers that deletion, so the
    // click handler can still return normally.
    close();
}
