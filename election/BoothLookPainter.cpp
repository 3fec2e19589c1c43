/*
 * Applies a TBoothLook to the booth window in one pass: the dialog style sheet first, then the
 * frame and panel colours, the ballot screen's labels, digit boxes, picture and FIM panel found by
 * object name, every control tagged with a boothRole property, and last the keypad keys. Small
 * helpers build a font at an exact pixel size, or set a face through ControlColors plus a text
 * colour written into both the active and the disabled palette groups. Named controls that a
 * lookup does not find are skipped.
 */
#include "election/BoothLookPainter.h"

#include "election/KeypadPanel.h"
#include "widgets/ControlColors.h"
#include "widgets/FormPadrao.h"

#include <QLabel>

namespace {

// Sizes are set in pixels, not points, so the type follows the look's scale and not the screen's
// resolution.
QFont Face(int pixels, bool bold, bool italic = false) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The disabled group gets the same text colour, so a disabled control keeps the look's colour
// instead of the style's greyed text. A null control is ignored, which lets callers pass a name
// lookup's result straight in.
void Paint(QWidget* control, const QColor& face, const QColor& text) {
    if (!control)
        return;
    ControlColors::SetColor(control, face);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text);
    control->setPalette(palette);
}

// Text colour only, for labels that show their parent's background; unlike Paint it takes no null
// control.
void TextColor(QWidget* control, const QColor& text) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text);
    control->setPalette(palette);
}

// Besides face, caption colour and font, each key gets the look's floor for how far an idle key
// may fade its caption. Null keys are skipped.
void Key(TKeypadPanel* key, const QColor& face, const QColor& text, const QFont& font,
         const TBoothLook& look) {
    if (!key)
        return;
    key->SetColors(face, text);
    key->setFont(font);
    key->SetIdleMinimumContrast(look.idleMinimumContrast);
}

// The two-string arg fills %1 with the window face and %2 with the window text, which buttons and
// line edits swap; %3 is the scaled size and %4 the focused button's border. In high contrast
// Pixels(18) is qRound(18 * 1.25) = 23, so dialog text is 23 px.
QString DialogStyle(const TBoothLook& look) {
    return QStringLiteral(
               "QMessageBox, QInputDialog { background: %1; }"
               "QMessageBox QLabel, QInputDialog QLabel { color: %2; font-size: %3px; }"
               "QMessageBox QPushButton, QInputDialog QPushButton, QInputDialog QLineEdit {"
               " background: %2; color: %1; border: 2px solid %2; border-radius: 4px;"
               " padding: 6px 18px; font-size: %3px; font-weight: bold; }"
               "QMessageBox QPushButton:focus, QInputDialog QPushButton:focus {"
               " border: 3px solid %4; }")
        .arg(look.windowFace.name(), look.windowText.name())
        .arg(look.Pixels(18))
        .arg(look.captionText.name());
}

} // namespace

namespace BoothLookPainter {

void Apply(TFormPadrao* booth, const TBoothLook& look) {
    const auto find = [booth](const char* name) {
        return booth->findChild<QWidget*>(QString::fromLatin1(name));
    };
    const auto label = [booth](const char* name) {
        return booth->findChild<QLabel*>(QString::fromLatin1(name));
    };
    // Key names are built at run time ("Panel%1"), so this lookup takes a QString.
    const auto key = [booth](const QString& name) { return booth->findChild<TKeypadPanel*>(name); };

    // The booth's own dialogs (a message, the booth's name) take the look too: they are windows
    // of their own, which a palette does not reach and a style sheet does. Set first: a
    // style sheet that comes or goes re-polishes every control, and the colours come after.
    booth->setStyleSheet(look.highContrast ? DialogStyle(look) : QString());
    // The frame colour goes on the booth itself, behind its panels.
    ControlColors::SetColor(booth, look.frameFace);
    Paint(booth->Panel1(), look.windowFace, look.windowText);
    Paint(booth->ContentPanel(), look.windowFace, look.windowText);
    // The content panel paints no background of its own, so what its parent paints shows through
    // it.
    booth->ContentPanel()->setAutoFillBackground(false);
    // The credit line keeps the house's greyed look, except where every text must stand out.
    if (look.highContrast)
        TextColor(booth->LabelRodape(), look.footerText);
    else
        booth->LabelRodape()->setPalette(QPalette());

    // The ballot screen, then its fixed fields at 18 designed pixels, bold (23 in high contrast).
    Paint(find("PanelTela"), look.screenFace, look.screenText);
    for (const char* name :
         {"LabelNomeEscola", "LabelDescricaoVotacao", "Label11", "Label13", "LabelCabine"}) {
        if (QLabel* field = label(name)) {
            field->setFont(Face(look.Pixels(18), true));
            TextColor(field, look.screenText);
        }
    }
    // The vote line and the two digit boxes share 27 designed pixels, 34 in high contrast.
    if (QLabel* vote = label("LabelVoto")) {
        vote->setFont(Face(look.Pixels(27), true));
        TextColor(vote, look.screenText);
    }
    for (const char* name : {"PanelNumeroUm", "PanelNumeroDois"}) {
        if (QLabel* box = label(name)) {
            Paint(box, look.boxFace, look.boxText);
            box->setFont(Face(look.Pixels(27), true));
        }
    }
    if (QWidget* picture = find("Image1")) {
        Paint(picture, look.pictureFace, look.screenText);
        // The larger type takes the room of a smaller picture.
        const int side = look.highContrast ? 200 : 248;
        picture->setFixedSize(side, side);
    }
    if (QLabel* fim = label("Panel20")) {
        Paint(fim, look.fimFace, look.fimText);
        // FIM is the largest type, italic and not bold: 133 designed pixels, qRound(133 * 1.25) =
        // 166 in high contrast.
        fim->setFont(Face(look.Pixels(133), false, true));
    }
    if (QLabel* title = label("Label6")) {
        title->setFont(Face(look.Pixels(32), true));
        TextColor(title, look.windowText);
    }

    // Every descendant is scanned and only those with a non-empty boothRole are touched. A rule
    // takes the rule colour as both face and text, so it shows as one colour; every other role
    // applies only to labels.
    for (QWidget* control : booth->findChildren<QWidget*>()) {
        const QString role = control->property("boothRole").toString();
        if (role.isEmpty())
            continue;
        if (role == QLatin1String("rule")) {
            Paint(control, look.rule, look.rule);
            continue;
        }
        auto* text = qobject_cast<QLabel*>(control);
        if (!text)
            continue;
        if (role == QLatin1String("caption")) {
            text->setFont(Face(look.Pixels(14), false));
            TextColor(text, look.captionText);
        } else if (role == QLatin1String("heading")) {
            text->setFont(Face(look.Pixels(22), true));
            TextColor(text, look.screenText);
        } else if (role == QLatin1String("instruction")) {
            text->setFont(Face(look.LinePixels(), false));
            TextColor(text, look.screenText);
        } else if (role == QLatin1String("help")) {
            QFont font = Face(look.LinePixels(), false);
            // A help line keeps the bold setting it already has, so a bold help label stays bold
            // in either look.
            font.setBold(text->font().bold());
            text->setFont(font);
            TextColor(text, look.windowText);
        }
    }

    // The keypad's own panel, with white text in both looks.
    Paint(find("Panel15"), look.keypadFace, Qt::white);
    // Panel5 to Panel14 are ten keys, all painted in the digit colours at 32 designed pixels (40
    // in high contrast).
    for (int number = 5; number <= 14; ++number) {
        Key(key(QStringLiteral("Panel%1").arg(number)), look.digitFace, look.digitText,
            Face(look.Pixels(32), true), look);
    }
    // The three command keys share one font: 17 designed pixels, bold, which is qRound(21.25) = 21
    // in high contrast.
    const QFont command = Face(look.Pixels(17), true);
    Key(key(QStringLiteral("Panel2")), look.brancoFace, look.brancoText, command, look);
    Key(key(QStringLiteral("Panel3")), look.corrigeFace, look.corrigeText, command, look);
    Key(key(QStringLiteral("Panel4")), look.confirmaFace, look.confirmaText, command, look);
}

} // namespace BoothLookPainter
