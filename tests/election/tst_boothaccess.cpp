/*
 * Qt Test cases for the booth's accessibility. Keys and labels are measured on grabbed pictures of
 * the window: text must fit its label, and the contrast ratio must be at least 4.5:1 in the normal
 * look and 7:1 in the high-contrast look that F3 toggles. Other cases check that the designed
 * controls carry accessible names and descriptions, and that a key pressed through that interface
 * types. The Booth fixture seeds a running election with one slate and one released voter, records
 * dialogs and speech, and shows the booth. Tests call Poll before typing, since digits are taken
 * only after it.
 */
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "election/KeypadPanel.h"
#include "tests/election/SpeechRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/PictureContrast.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace ElectionSeed;

namespace {

// A released voter at a booth that speaks to a recorder.
struct Booth {
    // db is built from install, which works only because install is declared before it. If the
    // database isn't ready, booth stays null.
    Booth() : db(install, DbEngine::SQLite) {
        // A zero end pause keeps the FIM screen from holding the tests up; the destructor sets it
        // back to 3000.
        TFormTolvek::SetPausaFimMs(0);
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                 QStringLiteral("LIBERADO"));
        // Created only after its rows exist.
        booth = std::make_unique<TFormTolvek>();
        booth->show();
    }
    ~Booth() { TFormTolvek::SetPausaFimMs(3000); }

    // Returns null when no child has that name or the child isn't a T.
    template <class T = QWidget> T* Get(const QString& name) { return booth->findChild<T*>(name); }

    // Members are destroyed in reverse order, so booth goes before the speech recorder and the
    // database it was built over.
    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    SpeechRecorderScope speech;
    std::unique_ptr<TFormTolvek> booth;
};

// Where a control's text is drawn, in the window's picture: a key's face inside its edges, a
// label's contents inside its frame.
QRect TextArea(QWidget* window, QWidget* control) {
    // The control's rectangle in window coordinates, matching the pixels of the window's grab.
    QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    if (qobject_cast<TKeypadPanel*>(control))
        return area.adjusted(12, 12, -12, -12);
    // Any control that isn't a key is taken as a QLabel, so callers pass only keys and labels.
    const auto* label = qobject_cast<QLabel*>(control);
    // Frame width plus one pixel in from each side: with a frame of 1, 2 pixels go from each edge.
    return area.adjusted(label->frameWidth() + 1, label->frameWidth() + 1, -label->frameWidth() - 1,
                         -label->frameWidth() - 1);
}

// Every text of the booth in sight: its keys and its labels with a text.
QList<QWidget*> Texts(QWidget* booth) {
    QList<QWidget*> texts;
    for (QWidget* control : booth->findChildren<QWidget*>()) {
        // Whether the control would show with the booth, regardless of the booth's own state.
        if (!control->isVisibleTo(booth))
            continue;
        if (qobject_cast<TKeypadPanel*>(control)) {
            texts << control;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels with only spaces have no text to measure and are skipped.
            if (!label->text().trimmed().isEmpty())
                texts << control;
        }
    }
    return texts;
}

QString Describe(QWidget* control) {
    const auto* key = qobject_cast<TKeypadPanel*>(control);
    const auto* label = qobject_cast<QLabel*>(control);
    // For example `Panel5 "1"`; an unnamed control shows as "?".
    return (control->objectName().isEmpty() ? QStringLiteral("?") : control->objectName()) +
           QStringLiteral(" \"") +
           (key     ? key->Caption()
            : label ? label->text()
                    : QString()) +
           QStringLiteral("\"");
}

void ExpectContrast(QWidget* booth, const QList<QWidget*>& controls, double minimum,
                    const QString& state) {
    // One grab for every control, so all are measured in the same state.
    const QImage picture = booth->grab().toImage();
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
        // Read in full: no text cut by its label's edges.
        if (const auto* label = qobject_cast<QLabel*>(control)) {
            const QRect room = label->contentsRect();
            // A wrapping label is measured at its own width for height; any other label on one
            // line of near-unlimited width, for width.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
                label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
            // A line is cut at its right end, a wrapped text at its last line.
            const bool fits = label->wordWrap() ? needed.height() <= room.height() + 1
                                                : needed.width() <= room.width() + 1;
            QVERIFY2(fits, qPrintable(state + QStringLiteral(": cortado: ") + Describe(control) +
                                      QStringLiteral(" %1x%2 em %3x%4")
                                          .arg(needed.width())
                                          .arg(needed.height())
                                          .arg(room.width())
                                          .arg(room.height())));
        }
        const PictureContrast measured = MeasureContrast(picture, TextArea(booth, control));
        // The 0.01 allows rounding: against a minimum of 4.5, a ratio of 4.49 still passes.
        QVERIFY2(measured.ratio >= minimum - 0.01,
                 qPrintable(state + QStringLiteral(": ") + Describe(control) +
                            QStringLiteral(" %1 sobre %2, %3:1")
                                .arg(measured.text.name(), measured.background.name())
                                .arg(measured.ratio, 0, 'f', 2)));
    }
}

QList<QWidget*> DigitKeys(QWidget* booth) {
    QList<QWidget*> keys;
    // Panel5 to Panel14, the ten digit keys; Panel5 is "Tecla 1".
    for (int number = 5; number <= 14; ++number)
        keys << booth->findChild<QWidget*>(QStringLiteral("Panel%1").arg(number));
    return keys;
}

} // namespace

class TestBoothAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The normal look keeps the ballot box's teal digits, readable on a closed keypad too.
    void normalLookDigitsReadable() {
        Booth booth;
        QUORVIX_USE_DATABASE(booth.db);
        QWidget* window = booth.booth.get();
        // Panel15 disabled is the closed-keypad state in which the first measurement is made.
        QVERIFY(!booth.Get(QStringLiteral("Panel15"))->isEnabled());
        ExpectContrast(window, DigitKeys(window), 4.5, QStringLiteral("teclado fechado"));
        const QImage idle = window->grab().toImage();
        SaveShot(idle, QStringLiteral("tolvek-normal-aguardando.png"));
        const PictureContrast closed =
            MeasureContrast(idle, TextArea(window, booth.Get(QStringLiteral("Panel9"))));
        // Still teal: more green and blue than red.
        QVERIFY(closed.text.green() > closed.text.red() + 40);
        QVERIFY(closed.text.blue() > closed.text.red() + 40);

        booth.booth->Poll();
        QTest::keyClicks(window, QStringLiteral("12"));
        ExpectContrast(window, DigitKeys(window), 4.5, QStringLiteral("teclado aberto"));
        const PictureContrast open = MeasureContrast(
            window->grab().toImage(), TextArea(window, booth.Get(QStringLiteral("Panel9"))));
        // The open keypad's digits stand out more than the closed one's.
        QVERIFY(open.ratio > closed.ratio + 1);
        SaveShot(window, QStringLiteral("tolvek-normal-liberado.png"));
    }

    // F3: every text and key at 7:1 or more, in larger type, in every state; F3 again gives
    // the normal look back.
    void highContrastLook() {
        Booth booth;
        QUORVIX_USE_DATABASE(booth.db);
        QWidget* window = booth.booth.get();
        const auto pixels = [&booth](const char* name) {
            return booth.Get(QString::fromLatin1(name))->font().pixelSize();
        };
        // Sizes taken before F3, checked larger with it on, and checked equal again after the
        // second F3.
        const int normalVote = pixels("LabelVoto");
        const int normalDigit = pixels("Panel5");
        const int normalCommand = pixels("Panel4");
        const int normalHelp = pixels("LabelTeclas");
        QTest::keyClick(window, Qt::Key_F3);
        QVERIFY(booth.booth->IsHighContrast());
        QVERIFY(pixels("LabelVoto") > normalVote);
        QVERIFY(pixels("Panel5") > normalDigit);
        QVERIFY(pixels("Panel4") > normalCommand);
        QVERIFY(pixels("LabelTeclas") > normalHelp);

        ExpectContrast(window, Texts(window), 7.0, QStringLiteral("aguardando"));
        SaveShot(window, QStringLiteral("tolvek-contraste-aguardando.png"));
        booth.booth->Poll();
        QTest::keyClicks(window, QStringLiteral("12"));
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("LabelVoto"))->text(),
                 QStringLiteral("CHAPA AZUL"));
        ExpectContrast(window, Texts(window), 7.0, QStringLiteral("liberado"));
        SaveShot(window, QStringLiteral("tolvek-contraste-liberado.png"));
        // Return confirms slate 12; only Panel20 is measured on the FIM screen.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(booth.booth->IsShowingFim());
        ExpectContrast(window, {booth.Get(QStringLiteral("Panel20"))}, 7.0, QStringLiteral("FIM"));
        SaveShot(window, QStringLiteral("tolvek-contraste-fim.png"));
        // Ends the FIM pause before the second F3 so the look is switched outside the FIM screen.
        booth.booth->EndFimPause();

        QTest::keyClick(window, Qt::Key_F3);
        QVERIFY(!booth.booth->IsHighContrast());
        QCOMPARE(pixels("LabelVoto"), normalVote);
        QCOMPARE(pixels("Panel5"), normalDigit);
        const PictureContrast screen = MeasureContrast(
            window->grab().toImage(), TextArea(window, booth.Get(QStringLiteral("Label6"))));
        // A light background behind Label6 shows the normal look's screen is back.
        QVERIFY(screen.background.lightness() > 128);
    }

    // A screen reader finds every key and panel of the booth by a Portuguese name, and can
    // press the keys.
    void boothControlsNamed() {
        Booth booth;
        QUORVIX_USE_DATABASE(booth.db);
        // Only controls named like the designed ones are checked; any other child is skipped.
        const QRegularExpression designed(QStringLiteral("^(Panel|Label|Image)"));
        int named = 0;
        for (QWidget* control : booth.booth->findChildren<QWidget*>()) {
            if (!designed.match(control->objectName()).hasMatch())
                continue;
            ++named;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible, qPrintable(control->objectName()));
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
            QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(),
                     qPrintable(control->objectName()));
        }
        // Ten digits, three commands, the keypad, the screen and its boxes and labels.
        QVERIFY(named >= 25);
        auto* one = QAccessible::queryAccessibleInterface(booth.Get(QStringLiteral("Panel5")));
        QCOMPARE(one->text(QAccessible::Name), QStringLiteral("Tecla 1"));
        QCOMPARE(one->role(), QAccessible::Button);
        auto* confirm = QAccessible::queryAccessibleInterface(booth.Get(QStringLiteral("Panel4")));
        QCOMPARE(confirm->text(QAccessible::Name), QStringLiteral("CONFIRMA"));
        QVERIFY(confirm->text(QAccessible::Description).contains(QStringLiteral("Enter")));

        // Pressed through the screen reader, a key types as a click does, and only while the
        // keypad is open.
        QAccessibleActionInterface* press = one->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        // Before Poll the keypad is closed, so the press types nothing; after it, the same press
        // types "1".
        QVERIFY(booth.Get<QLabel>(QStringLiteral("PanelNumeroUm"))->text().isEmpty());
        booth.booth->Poll();
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("PanelNumeroUm"))->text(), QStringLiteral("1"));
    }

    // Every field of the release station is named too, the audio check box with it.
    void releaseStationFieldsNamed() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormLiberacao station;
        station.show();
        auto* audio = station.findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio"));
        QVERIFY(audio);
        QCOMPARE(audio->text(), QStringLiteral("Eleitor com deficiência visual: ativar áudio"));
        QVERIFY(audio->focusPolicy() & Qt::TabFocus);
        int named = 0;
        for (QWidget* control : station.findChildren<QWidget*>()) {
            // Labels count only when named and not the footer; edits, check boxes and buttons
            // always count.
            const bool field =
                qobject_cast<QLineEdit*>(control) || qobject_cast<QCheckBox*>(control) ||
                qobject_cast<QPushButton*>(control) ||
                (qobject_cast<QLabel*>(control) && !control->objectName().isEmpty() &&
                 control->objectName() != QLatin1String("LabelRodape"));
            if (!field)
                continue;
            ++named;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
            QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(),
                     qPrintable(control->objectName()));
        }
        // At least 12 named fields, each with a name and a description.
        QVERIFY(named >= 12);
        SaveShot(&station, QStringLiteral("liberacao-audio.png"));
    }
};

QTEST_MAIN(TestBoothAccess)
#include "tst_boothaccess.moc"
