/*
 * Lets the user try out where a tileset's graphics lie in the ROM and then write them out as a
 * picture. Choosing a tileset loads its keys into the fields through showKeys; an edit, a step of
 * the offset or a new zoom ends in FieldChange, which parses the fields, builds the picture and
 * shows either it or the problem. MakeButtonClick parses the same fields again, saves the picture
 * and the keys, and has the document rebuild the tileset. While m_filling is set, FieldChange does
 * nothing.
 */
#include "gui/map/TTilesPictureForm.h"

#include "core/common/HexText.h"
#include "core/config/NumberForms.h"
#include "core/document/EditorDocument.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/ToolHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Turns steps counted in tiles into bytes: 16 tiles move the offset by 256 bytes, or $100.
constexpr int kTileBytes = 16;

QLineEdit* field(QWidget* parent, const char* name, const QString& placeholder) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}
} // namespace

TTilesPictureForm::TTilesPictureForm(ToolHost& host, std::uint8_t n, std::function<void(std::uint8_t)> made)
    : m_host(host), m_made(std::move(made)) {
    setObjectName(QStringLiteral("TilesPictureForm"));
    setWindowTitle(QStringLiteral("Make Tiles Picture"));
    buildControls();
    fillTilesets(n);
    // Called by hand, because fillTilesets blocks the box's signals while it selects n.
    TilesetBoxChange();
}

void TTilesPictureForm::buildControls() {
    TilesetBox = new QComboBox(this);
    TilesetBox->setObjectName(QStringLiteral("TilesetBox"));
    OffsetEdit = field(this, "OffsetEdit", QStringLiteral("$8000"));
    CompressedBox = new QCheckBox(QStringLiteral("Compressed stream"), this);
    CompressedBox->setObjectName(QStringLiteral("CompressedBox"));
    CountEdit = field(this, "CountEdit", QStringLiteral("1 to 256"));
    PaletteMapEdit = field(this, "PaletteMapEdit", QStringLiteral("none: palette 0"));
    ColoursEdit = field(this, "ColoursEdit", QStringLiteral("4 or 32 RRGGBB, comma-separated"));
    ColoursEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 36);
    PalettesEdit = field(this, "PalettesEdit", QStringLiteral("none: greys"));
    TilesEdit = field(this, "TilesEdit", QStringLiteral("tiles.bmp"));
    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    ZoomBox->addItems({QStringLiteral("1\u00d7"), QStringLiteral("2\u00d7")});
    // FieldChange uses the index plus one as the zoom factor, so the order of the items matters.
    // The index is set before the signals are connected, when the preview and message labels do
    // not exist yet.
    ZoomBox->setCurrentIndex(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tileset:"), TilesetBox);
    form->addRow(QStringLiteral("Tiles offset:"), OffsetEdit);
    form->addRow(QString(), CompressedBox);
    form->addRow(QStringLiteral("Tiles count:"), CountEdit);
    form->addRow(QStringLiteral("Palette map offset:"), PaletteMapEdit);
    form->addRow(QStringLiteral("Colours:"), ColoursEdit);
    form->addRow(QStringLiteral("Palettes offset:"), PalettesEdit);
    form->addRow(QStringLiteral("Tiles picture:"), TilesEdit);
    form->addRow(QStringLiteral("Preview:"), ZoomBox);

    HintLabel = new QLabel(QStringLiteral("Page Up, Page Down or the wheel move the offset by a tile;\n"
                                          "with Shift by 16 tiles."),
                           this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->setTextFormat(Qt::PlainText);
    // Keeps room for three lines, so that the dialog, which its layout holds at its size hint,
    // does not change height with each short message.
    MessageLabel->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    MessageLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    MakeButton = new QPushButton(QStringLiteral("Make"), this);
    MakeButton->setObjectName(QStringLiteral("MakeButton"));
    MakeButton->setDefault(true);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeButton);
    buttons->addWidget(CloseButton);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(HintLabel);
    left->addWidget(MessageLabel);
    left->addStretch();
    left->addLayout(buttons);

    PreviewBox = new QLabel(this);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    // Twice the picture's side, to hold it at the larger zoom.
    PreviewBox->setFixedSize(2 * kTilesPictureSide, 2 * kTilesPictureSide);
    PreviewBox->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    PreviewBox->setStyleSheet(QStringLiteral("background: #404040"));
    // Sends the label's events through eventFilter, where the wheel is turned into offset steps.
    PreviewBox->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addWidget(PreviewBox, 0, Qt::AlignTop);
    row->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires when code sets the text, which is how stepOffset refreshes the
    // preview without calling FieldChange itself.
    for (QLineEdit* edit : {OffsetEdit, CountEdit, PaletteMapEdit, ColoursEdit, PalettesEdit, TilesEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { FieldChange(); });
    connect(CompressedBox, &QCheckBox::toggled, this, [this] { FieldChange(); });
    connect(ZoomBox, &QComboBox::currentIndexChanged, this, [this] { FieldChange(); });
    connect(TilesetBox, &QComboBox::currentIndexChanged, this,
            [this] { m_host.guarded([this] { TilesetBoxChange(); }); });
    connect(MakeButton, &QPushButton::clicked, this,
            [this] { m_host.guarded([this] { MakeButtonClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QKeySequence, int> steps[] = {{QKeySequence(Qt::Key_PageDown), 1},
                                                  {QKeySequence(Qt::Key_PageUp), -1},
                                                  {QKeySequence(Qt::SHIFT | Qt::Key_PageDown), 16},
                                                  {QKeySequence(Qt::SHIFT | Qt::Key_PageUp), -16}};
    for (const auto& [keys, count] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        // The count is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        connect(shortcut, &QShortcut::activated, this, [this, count = count] { stepOffset(count); });
    }
}

void TTilesPictureForm::fillTilesets(std::uint8_t n) {
    QList<int> numbers = tilesetNumbers(m_host.document().state().config.TilesetsIni);
    // A tileset without an entry in the list is added at its sorted place: with 1, 2, 5 and n = 3,
    // lower_bound points at 5 and the list becomes 1, 2, 3, 5. This relies on the numbers being in
    // ascending order.
    if (!numbers.contains(n)) numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), int(n)), n);
    // Adding the first item to an empty box selects it, which would otherwise load that tileset's
    // keys before n is chosen.
    const QSignalBlocker blocker(TilesetBox);
    for (const int number : numbers)
        TilesetBox->addItem(QString::number(number), number);
    // The search finds an item, as n was added above if it was absent.
    TilesetBox->setCurrentIndex(TilesetBox->findData(int(n)));
}

std::uint8_t TTilesPictureForm::tileset() const {
    // The number is kept as the item's data, so it does not depend on the item's position or text.
    return std::uint8_t(TilesetBox->currentData().toInt());
}

void TTilesPictureForm::TilesetBoxChange() {
    showKeys(readTilesKeyTexts(m_host.document().state().config.TilesetsIni, tileset()));
}

void TTilesPictureForm::showKeys(const TilesKeyTexts& texts) {
    // Each setter below can emit a change signal. The flag holds those back, so no preview is
    // built from a mix of the old and the new tileset's keys; the single FieldChange at the end
    // covers them all.
    m_filling = true;
    OffsetEdit->setText(texts.tilesOffset);
    // Empty or unreadable text counts as 0 and leaves the box unchecked; another number than 0
    // checks it. fieldTexts gives back only 1 or 0, so a 2 read here returns as 1.
    const std::optional<int> compressed = parseIntegerText(texts.compressed.trimmed());
    CompressedBox->setChecked(compressed.value_or(0) != 0);
    CountEdit->setText(texts.count);
    PaletteMapEdit->setText(texts.paletteMapOffset);
    ColoursEdit->setText(texts.colours);
    PalettesEdit->setText(texts.palettesOffset);
    TilesEdit->setText(texts.tiles);
    m_filling = false;
    FieldChange();
}

TilesKeyTexts TTilesPictureForm::fieldTexts() const {
    // The values are matched to the members of TilesKeyTexts by position. All are strings, so a
    // wrong order would still compile.
    return {OffsetEdit->text(),  CompressedBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            CountEdit->text(),   PaletteMapEdit->text(),
            ColoursEdit->text(), PalettesEdit->text(),
            TilesEdit->text()};
}

void TTilesPictureForm::showMessage(const QString& text, bool problem) {
    MessageLabel->setText(text);
    // An empty style sheet takes the label back to its normal colour after a problem.
    MessageLabel->setStyleSheet(problem ? QStringLiteral("color: #b00000") : QString());
}

void TTilesPictureForm::FieldChange() {
    if (m_filling) return;
    const TilesKeys keys = tilesKeysOfTexts(fieldTexts());
    TilesPictureResult made;
    // The picture is only attempted once the keys are defined and valid; otherwise the reason goes
    // into the same result, so the code below handles all failures alike.
    if (!keys.defined)
        made.problem = {QStringLiteral("Tiles offset"),
                        QStringLiteral("give the offset of the tile graphics")};
    else if (!keys.ok())
        made.problem = keys.problem;
    else
        made = makeTilesPicture(m_host.document().state().rom.bytes(), keys.source);
    MakeButton->setEnabled(made.ok());
    if (!made.ok()) {
        // No picture beside the reason: what was shown before is not what these fields give.
        PreviewBox->clear();
        m_preview = QImage();
        showMessage(made.error(), true);
        return;
    }
    m_preview = made.picture;
    const int zoom = ZoomBox->currentIndex() + 1;
    // The image is scaled by a whole factor with Qt's default fast method, so at 2 each pixel
    // becomes a sharp block of 2 by 2.
    PreviewBox->setPixmap(
        QPixmap::fromImage(zoom == 1 ? m_preview : m_preview.scaled(m_preview.size() * zoom)));
    showMessage(QStringLiteral("%1 tiles from $%2.").arg(made.tiles).arg(hexText(keys.source.tilesOffset, 4)),
                false);
}

void TTilesPictureForm::stepOffset(int steps) {
    const QString text = OffsetEdit->text().trimmed();
    const std::optional<int> offset = parseIntegerText(text);
    // A typing slip stays for the user to mend (the message says what is wrong); an empty field
    // starts from 0.
    if (!offset && !text.isEmpty()) return;
    // Computed in 64 bits, so a step from a very large offset cannot overflow. From $8000 one step
    // gives $8010; from 8 one step back gives -8, which is raised to 0.
    const std::int64_t next =
        std::max<std::int64_t>(0, std::int64_t(offset.value_or(0)) + std::int64_t(steps) * kTileBytes);
    OffsetEdit->setText(QLatin1Char('$') + hexText(next, 4));
}

bool TTilesPictureForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PreviewBox && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A notch is 120; fine-grained wheels and touchpads send it in parts, which add up to
        // one step rather than a step each.
        m_wheelDelta += wheel->angleDelta().y();
        // Division rounds toward zero and the rest is kept, in both directions: parts of 50, 50
        // and 50 give one notch at the third, leaving 30, and -150 gives -1, leaving -30.
        const int notches = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
        m_wheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
        // Turning the wheel away from the user gives a positive delta, hence the minus: that moves
        // back in the ROM, as scrolling up would.
        if (notches != 0) stepOffset(-notches * (wheel->modifiers() & Qt::ShiftModifier ? 16 : 1));
        // Taken even when no whole notch has built up yet, so partial turns are not handled
        // elsewhere as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTilesPictureForm::MakeButtonClick() {
    const EditorState& state = m_host.document().state();
    const std::uint8_t n = tileset();
    const TilesKeys keys = tilesKeysOfTexts(fieldTexts());
    // Checked here too, as this public method can be called without the button that FieldChange
    // disables. Keys that are ok but not defined lack the tiles offset, which picks the first of
    // the two messages.
    if (!keys.defined || !keys.ok()) {
        m_host.prompts().error(
            QStringLiteral("Tileset %1, %2.")
                .arg(n)
                .arg(keys.ok() ? QStringLiteral("key \"Tiles offset\": give the offset of the tile graphics")
                               : keys.error()));
        return;
    }
    // Comes before the question about replacing, so a picture that cannot be made is reported
    // without asking the user anything.
    const TilesetPicture prepared = prepareTilesetPicture(state.rom.bytes(), state.programFolder, n,
                                                          keys.source, keys.tiles, state.RomFileName);
    if (!prepared.ok()) {
        m_host.prompts().error(prepared.error + QLatin1Char('.'));
        return;
    }
    const QString target = QString::fromStdString(prepared.target.string());
    std::error_code ec;
    // With the error code, exists does not throw; a check that fails counts as no file, and the
    // question is skipped. When the file is there, any answer but Yes returns before anything is
    // saved.
    if (std::filesystem::exists(prepared.target, ec) &&
        m_host.prompts().askYesNo(
            QStringLiteral("The tiles picture \"%1\" exists already. Replace it?").arg(target), true) !=
            Prompts::Answer::Yes)
        return;
    // Saving comes first, then the rebuild, then the callback. An exception from saving skips both
    // later steps, so the caller is not told of a picture that was not written.
    saveTilesetPicture(m_host.document().configFiles().TilesetsIni, n, prepared, keys.source, keys.tiles);
    showMessage(
        QStringLiteral("Wrote the %1 tiles of tileset %2 to \"%3\".").arg(prepared.tiles).arg(n).arg(target),
        false);
    m_host.document().rebuildTileset(n);
    // The callback is optional, and calling an empty std::function would throw.
    if (m_made) m_made(n);
}
