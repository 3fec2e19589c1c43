#include "election/BoothLayout.h"

#include "election/KeypadPanel.h"
#include "widgets/FormPadrao.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <array>

namespace {

// What a window frame takes around the content, before the frame is known (not yet shown).
constexpr int FrameSides = 16;
constexpr int FrameTitle = 40;
// A 1024 by 768 screen, less a frame and a task bar. A screen smaller still is no school's: the
// booth keeps its designed size there.
constexpr QSize SmallestWindow(1008, 688);
// The high contrast look's larger type asks for this much more window where there is room.
constexpr QSize HighContrastExtra(100, 76);
// The ballot screen grows with a large window as far as this; the rest goes to the margins.
constexpr int WidestScreen = 820;
// Where the window has the room, the ballot screen is as high as designed, or as its contents.
constexpr int DesignedScreenHeight = 550;
// Below this width the ballot screen takes room from the keys.
constexpr int NarrowestScreen = 520;
constexpr int KeypadGap = 18;
constexpr double SmallestKeys = 0.6;
// The names' type never shrinks below this part of the look's size.
constexpr double SmallestType = 0.75;
constexpr int SmallestPicture = 100;
constexpr int SmallestBox = 52;
// The space between the two columns of the school's and the voter's lines.
constexpr int ColumnGap = 16;
constexpr int NoticeHeight = 150;

const std::array<const char*, 5> NameFields = {"LabelNomeEscola", "LabelDescricaoVotacao",
                                               "Label11", "Label13", "LabelCabine"};

// Forgets the sizes a layout and the layouts and controls in it remembered: a nested layout
// keeps its wrapped heights until it is told, and new type or sizes make them wrong.
void Forget(QLayoutItem* item) {
    item->invalidate();
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            Forget(layout->itemAt(i));
    }
}

// The height a layout needs at a width, wrapped lines included.
int HeightAt(QLayout* layout, int width) {
    Forget(layout);
    const int least = layout->totalMinimumSize().height();
    return layout->hasHeightForWidth() ? std::max(least, layout->totalHeightForWidth(width))
                                       : least;
}

void SetPixels(QWidget* control, int pixels) {
    if (!control || control->font().pixelSize() == pixels)
        return;
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

void SetSize(QWidget* control, const QSize& size) {
    if (control && (control->minimumSize() != size || control->maximumSize() != size))
        control->setFixedSize(size);
}

} // namespace

TBoothLayout::TBoothLayout(TFormPadrao* booth)
    : QObject(booth), booth_(booth), content_(booth->ContentPanel()),
      screen_(booth->findChild<QWidget*>(QStringLiteral("PanelTela"))),
      picture_(booth->findChild<QLabel*>(QStringLiteral("Image1"))) {
    setObjectName(QStringLiteral("BoothLayout"));
    // Long names and the instructions wrap inside their column instead of running under the
    // next one or out of the screen.
    for (const char* name : NameFields) {
        if (auto* field = booth->findChild<QLabel*>(QString::fromLatin1(name)))
            field->setWordWrap(true);
    }
    for (QLabel* text : booth->findChildren<QLabel*>()) {
        if (text->property("boothRole").toString() == QLatin1String("instruction"))
            text->setWordWrap(true);
    }
    // The window takes the size of its screen; the booth then fits into it, never the other way.
    if (booth->layout())
        booth->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    content_->installEventFilter(this);
    if (screen_)
        screen_->installEventFilter(this);
    if (picture_)
        picture_->installEventFilter(this);
}

void TBoothLayout::SetLook(const TBoothLook& look) {
    const bool changed = look.highContrast != look_.highContrast;
    look_ = look;
    // A window takes the room the other look's type asks for; full screen has it already.
    if (changed && designed_.isValid() &&
        !(booth_->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        FitWindow(designed_);
    Fit();
}

void TBoothLayout::FitWindow(const QSize& designed) {
    designed_ = designed;
    QScreen* screen = booth_->screen() ? booth_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = booth_->isVisible() && booth_->frameGeometry().size() != booth_->size()
                            ? booth_->frameGeometry().size() - booth_->size()
                            : QSize(FrameSides, FrameTitle);
    const QSize room = area.size() - frame;
    const QSize wanted = look_.highContrast ? designed + HighContrastExtra : designed;
    const bool tooSmall =
        room.width() < SmallestWindow.width() || room.height() < SmallestWindow.height();
    const QSize size = tooSmall ? designed : wanted.boundedTo(room);
    if (booth_->minimumSize() == booth_->maximumSize())
        booth_->setFixedSize(size);
    else
        booth_->resize(size);
    booth_->move(area.x() + (area.width() - size.width() - frame.width()) / 2,
                 area.y() + (area.height() - size.height() - frame.height()) / 2);
}

void TBoothLayout::Fit() {
    auto* outer = qobject_cast<QBoxLayout*>(content_->layout());
    // Before the window has its size there is nothing to fit into.
    if (fitting_ || !screen_ || !screen_->layout() || !outer || content_->width() < 400 ||
        content_->height() < 300)
        return;
    fitting_ = true;
    const QMargins margins = outer->contentsMargins();
    const int width = content_->width() - margins.left() - margins.right();

    // The help line wraps under the keys it names; the rest is the booth's row.
    int help = 0;
    auto* keysHelp = booth_->findChild<QLabel*>(QStringLiteral("LabelTeclas"));
    auto* audio = booth_->findChild<QLabel*>(QStringLiteral("LabelAudio"));
    if (keysHelp && audio) {
        const int helpWidth = width - audio->sizeHint().width() - ColumnGap;
        help = std::max(audio->sizeHint().height(), keysHelp->heightForWidth(helpWidth));
    }
    // A band over the booth (the practice booth's) takes its height from the booth's row.
    int bands = 0;
    for (int i = 0; i < outer->count(); ++i) {
        QWidget* band = outer->itemAt(i)->widget();
        if (!band || band->isHidden())
            continue;
        const int bandHeight =
            band->hasHeightForWidth() ? band->heightForWidth(width) : band->sizeHint().height();
        // Laid out, it may stand taller than it asks: its type can change after it was sized.
        const int laidOut = band->isVisible() ? band->height() : 0;
        bands += std::max({bandHeight, band->minimumHeight(), laidOut}) + outer->spacing();
    }
    const int height =
        content_->height() - margins.top() - margins.bottom() - outer->spacing() - help - bands;

    // The keys as large as designed where the row has the room; smaller where the keypad would
    // run out of the window's height or squeeze the ballot screen.
    QSize keypad;
    for (double scale = 1.0; scale > SmallestKeys - 0.01; scale -= 0.05) {
        keypad = SizeKeypad(scale);
        if (keypad.height() <= height && width - KeypadGap - keypad.width() >= NarrowestScreen)
            break;
    }
    // Fixed, so that the row never lays the keys out from sizes it remembered.
    if (QWidget* keypadPanel = booth_->findChild<QWidget*>(QStringLiteral("Panel15")))
        SetSize(keypadPanel->parentWidget(), keypad);
    const int screenWidth = std::min(width - KeypadGap - keypad.width(), WidestScreen);

    // The ballot screen's contents in its height: the names' type as large as it can be, then
    // the digit boxes, then the picture as large as the room left over allows.
    struct Step {
        double type, boxes;
    };
    QList<Step> steps;
    for (double type = 1.0; type > SmallestType - 0.01; type -= 0.05)
        steps.append({type, 1.0});
    for (double boxes = 0.9; boxes > 0.65; boxes -= 0.1)
        steps.append({SmallestType, boxes});
    Step chosen = steps.last();
    for (const Step& step : steps) {
        if (SizeScreen(screenWidth, 0, step.type, step.boxes) <= height) {
            chosen = step;
            break;
        }
    }
    int needed = 0;
    for (double picture = 1.0; picture > 0; picture -= 0.1) {
        needed = SizeScreen(screenWidth, picture, chosen.type, chosen.boxes);
        if (needed <= height)
            break;
    }
    SetSize(screen_, QSize(screenWidth, std::min(height, std::max(needed, DesignedScreenHeight))));
    screen_->layout()->activate();
    outer->activate();
    fitting_ = false;
}

QSize TBoothLayout::SizeKeypad(double scale) {
    const auto key = [this](const QString& name) { return booth_->findChild<TKeypadPanel*>(name); };
    QWidget* keypad = booth_->findChild<QWidget*>(QStringLiteral("Panel15"));
    if (!keypad || !keypad->layout() || !keypad->parentWidget()->layout())
        return QSize();
    const auto scaled = [scale](int designed) { return qRound(designed * scale); };

    // Never narrower or lower than a caption with room for the key's edges.
    int caption = 0;
    int captionHeight = 0;
    for (const char* name : {"Panel2", "Panel3", "Panel4"}) {
        if (TKeypadPanel* command = key(QString::fromLatin1(name))) {
            const QFontMetrics metrics(command->font());
            caption = std::max(caption, metrics.horizontalAdvance(command->Caption()));
            captionHeight = std::max(captionHeight, metrics.height());
        }
    }
    int digitCaption = 0;
    if (TKeypadPanel* one = key(QStringLiteral("Panel5")))
        digitCaption = QFontMetrics(one->font()).height();
    const int digit = std::max(scaled(80), digitCaption + 24);
    const int command = std::max(scaled(130), caption + 28);
    const int commandHeight = std::max(scaled(58), captionHeight + 24);
    for (int number = 5; number <= 14; ++number)
        SetSize(key(QStringLiteral("Panel%1").arg(number)), QSize(digit, digit));
    SetSize(key(QStringLiteral("Panel2")), QSize(command, commandHeight));
    SetSize(key(QStringLiteral("Panel3")), QSize(command, commandHeight));
    SetSize(key(QStringLiteral("Panel4")), QSize(command, std::max(scaled(74), commandHeight)));
    if (auto* digits = keypad->findChild<QGridLayout*>()) {
        digits->setHorizontalSpacing(scaled(30));
        digits->setVerticalSpacing(scaled(18));
    }
    if (auto* keys = qobject_cast<QBoxLayout*>(keypad->layout())) {
        keys->setSpacing(scaled(22));
        keys->setContentsMargins(14, scaled(16), 14, 14);
    }
    QLayout* column = keypad->parentWidget()->layout();
    Forget(keypad->layout());
    Forget(column);
    return column->totalMinimumSize();
}

int TBoothLayout::SizeScreen(int width, double picture, double type, double boxes) {
    const auto label = [this](const char* name) {
        return screen_->findChild<QLabel*>(QString::fromLatin1(name));
    };
    for (const char* name : NameFields)
        SetPixels(label(name), qRound(look_.Pixels(18) * type));
    SetPixels(label("LabelVoto"), qRound(look_.Pixels(27) * type));

    const int box = std::max(SmallestBox, qRound(80 * boxes));
    for (const char* name : {"PanelNumeroUm", "PanelNumeroDois"})
        SetSize(label(name), QSize(box, box));

    // The slate's name keeps a readable column beside the picture.
    const QMargins inside = screen_->layout()->contentsMargins();
    const int inner = width - inside.left() - inside.right();
    const int nameColumn = std::max(2 * box + 10, look_.highContrast ? 280 : 240);
    const int designedPicture = look_.highContrast ? 200 : 248;
    const int side =
        std::clamp(std::min(qRound(designedPicture * picture), inner - KeypadGap - nameColumn),
                   SmallestPicture, designedPicture);
    SetSize(label("Image1"), QSize(side, side));

    // The school's and the voter's names take what the booth's name and the RA leave: those
    // are short, and an RA never wraps.
    int shortColumn = (inner - ColumnGap) / 4;
    if (QLabel* ra = label("Label13"))
        shortColumn = std::max(shortColumn, ra->fontMetrics().horizontalAdvance(ra->text()) + 4);
    shortColumn = std::min(shortColumn, (inner - ColumnGap) / 2);
    for (auto* grid : screen_->findChildren<QGridLayout*>()) {
        grid->setColumnMinimumWidth(0, inner - ColumnGap - shortColumn);
        grid->setColumnMinimumWidth(1, shortColumn);
    }
    return HeightAt(screen_->layout(), width);
}

void TBoothLayout::CoverScreen() {
    const QSize size = screen_->size();
    if (auto* fim = screen_->findChild<QLabel*>(QStringLiteral("Panel20")))
        fim->setGeometry(0, 1, size.width(), size.height() - 2);
    if (auto* notice = screen_->findChild<QLabel*>(QStringLiteral("LabelSemBanco"))) {
        const int height = std::max(NoticeHeight, notice->heightForWidth(size.width()));
        notice->setGeometry(0, size.height() - height - 1, size.width(), height);
    }
}

bool TBoothLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest ||
        (watched == content_ && event->type() == QEvent::Resize)) {
        Fit();
    }
    if (watched == screen_ && event->type() == QEvent::Resize)
        CoverScreen();
    if (watched == picture_ && event->type() == QEvent::Resize) {
        // The slate's picture was scaled to the room it had when the slate was found; a long
        // name may have taken some of that room since.
        const QPixmap shown = picture_->pixmap();
        const QSize room = picture_->contentsRect().size();
        if (!shown.isNull() && shown.size() != shown.size().scaled(room, Qt::KeepAspectRatio))
            picture_->setPixmap(shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return QObject::eventFilter(watched, event);
}
