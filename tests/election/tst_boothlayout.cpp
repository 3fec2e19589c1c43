/*
 * Checks that the voting booth and the practice booth fit the school's screens with the longest
 * names, and that the booth's own dialogs follow its colour mode. `main` writes a two-screen
 * layout for the offscreen platform before the application exists; elsewhere `ScreenNamed` finds
 * no screen and the layout tests skip. `LongNamesBooth` seeds a SQLite installation with one
 * released voter, the longest school, voter and slate names and a picture for the slate. `Faults`
 * walks every visible control of the window and turns geometry, clipping, font size and contrast
 * problems into text. `ReadDialog` arms a zero-delay timer before raising a dialog, so that it can
 * read and close the dialog while the dialog is up.
 */
#include "core/MessageDialog.h"
#include "election/FormTolvek.h"
#include "election/FormUrnaTreinamento.h"
#include "election/KeypadPanel.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/PictureContrast.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/MessageBoxBackend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ElectionSeed;

namespace {

// The longest names a school brings: a school of 51 characters, a voter of 48, a slate of 49.
const QString LongSchool = QStringLiteral("ESCOLA ESTADUAL PROFESSORA MARIA APARECIDA DE SOUZA");
const QString LongVoter = QStringLiteral("MARIA EDUARDA CONCEIÇÃO DOS SANTOS DE ALBUQUERQUE");
const QString LongSlate = QStringLiteral("CHAPA UNIÃO E PARTICIPAÇÃO ESTUDANTIL PARA TODOS");
// Twelve digits, stored as the voter's RA.
const QString LongRa = QStringLiteral("123456789012");

// The school's computers: a 1024 by 768 screen beside a 1366 by 768 one (offscreen).
QString ScreensConfig(const QString& folder) {
    // The path is returned even when the file could not be written.
    const QString path = QDir(folder).filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The names are what `ScreenNamed` matches. The 1366 screen starts at x 1024, so the two
        // screens sit side by side without overlapping.
        file.write(R"({"screens": [
            {"name": "1024x768", "x": 0, "y": 0, "width": 1024, "height": 768,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "1366x768", "x": 1024, "y": 0, "width": 1366, "height": 768,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    return path;
}

// Returns null when no screen has that name, which the layout tests take as a reason to skip.
QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// A released voter with the longest names, at a booth that has not polled yet.
struct LongNamesBooth {
    // `practice` picks `TFormUrnaTreinamento`, held through the same `TFormTolvek` pointer.
    explicit LongNamesBooth(bool practice = false) : db(install, DbEngine::SQLite) {
        TFormTolvek::SetPausaFimMs(0);
        if (!db.IsReady())
            return;
        // The school, an open shift, a started event, the long slate and the released voter make a
        // booth that can take a vote.
        AddSchool(db, LongSchool, QStringLiteral("ELEIÇÃO DO GRÊMIO ESTUDANTIL 2024"));
        AddShift(db, QStringLiteral("ABERTO"));
        AddEvent(db, QStringLiteral("INICIADA"));
        AddSlate(db, LongSlate, QStringLiteral("49"));
        AddVoter(db, LongVoter, LongRa, QStringLiteral("LIBERADO"));
        // A picture larger than the booth shows it.
        QDir(install.Path()).mkpath(QStringLiteral("img"));
        // At 400x300 the picture is larger than the slate's image area; `Faults` checks that the
        // label's pixmap is shown within the label.
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(0x1E, 0x5A, 0xA8));
        picture.save(install.FilePath(QStringLiteral("img/") + LongSlate + QStringLiteral(".png")));
        if (practice)
            booth = std::make_unique<TFormUrnaTreinamento>();
        else
            booth = std::make_unique<TFormTolvek>();
        // The booth is shown but not polled, so the first measurement sees the waiting screen.
        booth->show();
    }
    ~LongNamesBooth() { TFormTolvek::SetPausaFimMs(3000); }

    // Finds a descendant by object name and type; it is null when none matches.
    template <class T = QWidget> T* Get(const QString& name) { return booth->findChild<T*>(name); }

    TempInstallation install;
    TestDatabase db;
    std::unique_ptr<TFormTolvek> booth;
};

// A keypad key's caption, a label's text, or an empty string for anything else.
QString TextOf(const QWidget* control) {
    if (const auto* key = qobject_cast<const TKeypadPanel*>(control))
        return key->Caption();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return QString();
}

// Object name, or the class name when that is empty, followed by at most 30 characters of text;
// the long slate shows as "CHAPA UNIÃO E PARTICIPAÇÃO EST".
QString Describe(const QWidget* control) {
    return (control->objectName().isEmpty()
                ? QString::fromLatin1(control->metaObject()->className())
                : control->objectName()) +
           QStringLiteral(" \"") + TextOf(control).left(30) + QStringLiteral("\"");
}

// The control's rectangle in the window's coordinates, whatever its depth in the tree.
QRect InWindow(QWidget* window, QWidget* control) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Where a text is drawn: a key's face inside its edges, a label's contents inside its frame.
QRect TextArea(QWidget* window, QWidget* control) {
    // Keys lose 12 pixels on each side, the same 24 that `Cut` takes off their size; labels lose
    // their frame width plus one.
    const QRect area = InWindow(window, control);
    if (qobject_cast<TKeypadPanel*>(control))
        return area.adjusted(12, 12, -12, -12);
    // Only keys and labels reach here, because `Faults` calls this after `IsText`.
    const int frame = static_cast<QLabel*>(control)->frameWidth() + 1;
    return area.adjusted(frame, frame, -frame, -frame);
}

// What a text needs against the room it is shown in: a line within its label's width, a wrapped
// text within its height, a key's caption within its face. Empty when it is read in full.
QString Cut(QWidget* control) {
    QSize needed;
    QSize room;
    if (auto* key = qobject_cast<TKeypadPanel*>(control)) {
        const QFontMetrics metrics(key->font());
        // A key needs its caption's advance width and one line of height.
        needed = QSize(metrics.horizontalAdvance(key->Caption()), metrics.height());
        room = key->size() - QSize(24, 24);
    } else {
        const auto* label = static_cast<QLabel*>(control);
        room = label->contentsRect().size();
        // A wrapping label is laid out at its real width; a single-line label gets a 100000-pixel
        // width, so its full line width is measured.
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        needed = label->fontMetrics()
                     .boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
                                   flags, label->text())
                     .size();
    }
    // Each direction allows one pixel. Example: 201x20 in a 200x20 room passes, while 202x20
    // returns "precisa 202x20, tem 200x20".
    if (needed.width() <= room.width() + 1 && needed.height() <= room.height() + 1)
        return QString();
    return QStringLiteral("precisa %1x%2, tem %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Empty or blank labels and other widgets are neither counted nor measured.
bool IsText(QWidget* control) {
    return qobject_cast<TKeypadPanel*>(control) ||
           (qobject_cast<QLabel*>(control) && !TextOf(control).trimmed().isEmpty());
}

// Everything the voter sees, measured: the window on its screen, each control inside its
// parent and apart from its siblings, each text whole, at 7:1 or more and not below 13 pixels.
QStringList Faults(QWidget* window, const QRect& screen) {
    // Pending layout and geometry events are handled first, so the measurements see the current
    // sizes.
    QCoreApplication::processEvents();
    QStringList faults;
    // The frame, title bar included, must lie within the screen's geometry.
    if (!screen.contains(window->frameGeometry())) {
        faults << QStringLiteral("janela %1,%2 %3x%4 fora da tela")
                      .arg(window->frameGeometry().x())
                      .arg(window->frameGeometry().y())
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height());
    }
    // One grab of the window; every contrast measurement below is read from this picture.
    const QImage picture = window->grab().toImage();
    QList<QWidget*> shown;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Hidden controls and separate top-level windows are left out.
        if (control->isVisibleTo(window) && !control->isWindow())
            shown << control;
    }
    int texts = 0;
    for (QWidget* control : shown) {
        QWidget* parent = control->parentWidget();
        // `geometry()` is in the parent's coordinates, so this checks containment one level at a
        // time.
        if (!parent->rect().contains(control->geometry()))
            faults << QStringLiteral("fora de %1: %2").arg(Describe(parent), Describe(control));
        if (!window->rect().contains(InWindow(window, control)))
            faults << QStringLiteral("fora da janela: %1").arg(Describe(control));
        for (QWidget* other : shown) {
            // Only siblings are compared, and the pointer order `control < other` reports each
            // overlapping pair once.
            if (other != control && other->parentWidget() == parent && control < other &&
                control->geometry().intersects(other->geometry())) {
                faults << QStringLiteral("sobrepostos: %1 e %2")
                              .arg(Describe(control), Describe(other));
            }
        }
        // The pixmap is compared in device-independent pixels with the label's contents rectangle.
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->pixmap().isNull()) {
            const QSize room = label->contentsRect().size();
            const QSize image = label->pixmap().deviceIndependentSize().toSize();
            if (image.width() > room.width() || image.height() > room.height())
                faults << QStringLiteral("imagem %1x%2 em %3x%4: %5")
                              .arg(image.width())
                              .arg(image.height())
                              .arg(room.width())
                              .arg(room.height())
                              .arg(Describe(control));
        }
        // From here on only texts: the whole-text check, the font size and the contrast.
        if (!IsText(control))
            continue;
        ++texts;
        const QString cut = Cut(control);
        if (!cut.isEmpty())
            faults << QStringLiteral("cortado: %1 %2").arg(Describe(control), cut);
        // The font's actual pixel size as resolved by QFontInfo.
        const int pixels = QFontInfo(control->font()).pixelSize();
        if (pixels < 13)
            faults << QStringLiteral("letra de %1 px: %2").arg(pixels).arg(Describe(control));
        const PictureContrast measured = MeasureContrast(picture, TextArea(window, control));
        // A tolerance of 0.01 lets a measured 6.995:1 pass as 7:1.
        if (measured.ratio < 7.0 - 0.01) {
            faults << QStringLiteral("contraste %1:1 (%2 sobre %3): %4")
                          .arg(measured.ratio, 0, 'f', 2)
                          .arg(measured.text.name(), measured.background.name(), Describe(control));
        }
    }
    // Every key, every caption and field, the instructions and the help line were measured.
    if (texts < 30)
        faults << QStringLiteral("só %1 textos à vista").arg(texts);
    // The list is empty when nothing was wrong; otherwise the test joins the entries into its
    // message.
    return faults;
}

// What a dialog of the booth looked like while it was up.
struct DialogSeen {
    // Set only when the timer found a modal dialog.
    bool seen = false;
    QString text;
    // Taken as the background colour measured over the whole dialog.
    QColor face;
    // Stays 0 when no label or OK button is found, which fails the 7:1 checks.
    double textRatio = 0;
    double buttonRatio = 0;
};

// Reads the modal dialog that `open` brings up, then closes it.
DialogSeen ReadDialog(QObject* context, const QString& shot, const std::function<void()>& open) {
    DialogSeen dialog;
    // The timer is armed before `open` runs, so it fires only once the event loop turns again,
    // while the dialog raised by `open` is up; it writes into the local `dialog` returned below.
    QTimer::singleShot(0, context, [&dialog, shot] {
        // Returns without touching `dialog` when no modal dialog is active, leaving `seen` false.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const QImage picture = box->grab().toImage();
        SaveShot(picture, shot);
        const auto ratio = [box, &picture](QWidget* control) {
            return MeasureContrast(picture,
                                   QRect(control->mapTo(box, QPoint(0, 0)), control->size())
                                       .adjusted(2, 2, -2, -2))
                .ratio;
        };
        // The label QMessageBox names qt_msgbox_label, or else the first QLabel found.
        QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!text)
            text = box->findChild<QLabel*>();
        QPushButton* ok = nullptr;
        // When several buttons read OK, the last one found is measured.
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("OK"))
                ok = button;
        }
        dialog.seen = true;
        dialog.text = text ? text->text() : QString();
        dialog.face = MeasureContrast(picture, box->rect()).background;
        dialog.textRatio = text ? ratio(text) : 0;
        dialog.buttonRatio = ok ? ratio(ok) : 0;
        // Rejecting closes the dialog, so `open` can return.
        box->reject();
    });
    open();
    return dialog;
}

} // namespace

class TestBoothLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two screens, window or full screen, and normal or high contrast give 8 rows, plus 2 with a
    // task bar.
    void fitsScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<QSize>("workArea");
        for (const char* screen : {"1024x768", "1366x768"}) {
            for (const bool full : {false, true}) {
                for (const bool contrast : {false, true}) {
                    QTest::addRow("%s %s %s", screen, full ? "tela cheia" : "janela",
                                  contrast ? "alto contraste" : "normal")
                        << QString::fromLatin1(screen) << full << contrast << QSize();
                }
            }
        }
        // A window on a 1024 by 768 screen with a task bar and a title bar takes less.
        for (const bool contrast : {false, true}) {
            // 1008x688 is set as a fixed size after the mode key, leaving room for a task bar and
            // window edges.
            QTest::addRow("1024x768 janela com barra de tarefas %s",
                          contrast ? "alto contraste" : "normal")
                << QStringLiteral("1024x768") << false << contrast << QSize(1008, 688);
        }
    }

    // The whole booth on the screen it is on, every text whole and apart from the others, at
    // 7:1 or more, with the longest names: waiting, with the voter, and with the longest slate.
    void fitsScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, fullScreen);
        QFETCH(bool, highContrast);
        QFETCH(QSize, workArea);
        // Without the offscreen screens there is nothing to measure against, so the row skips.
        QScreen* target = ScreenNamed(screen);
        if (!target)
            QSKIP("A tela simulada só existe na plataforma offscreen.");
        LongNamesBooth booth;
        QUORVIX_USE_DATABASE(booth.db);
        QWidget* window = booth.booth.get();
        // The screen is set before the mode key, so the size is taken from the target screen.
        window->setScreen(target);
        // Space: full screen on that screen; Backspace: a window sized to it.
        QTest::keyClick(window, fullScreen ? Qt::Key_Space : Qt::Key_Backspace);
        // F3 toggles high contrast, checked just below through IsHighContrast.
        if (highContrast)
            QTest::keyClick(window, Qt::Key_F3);
        // `setFixedSize` runs only on the task-bar rows, whose work area is valid.
        if (workArea.isValid())
            window->setFixedSize(workArea);
        // The platform tells the new geometry through the event queue.
        QCoreApplication::processEvents();
        // Checks that the keys took effect before anything is measured.
        QCOMPARE(booth.booth->IsHighContrast(), highContrast);
        QCOMPARE(window->isFullScreen(), fullScreen);
        QCOMPARE(window->screen(), target);
        // In full screen the window must take exactly the screen's geometry.
        if (fullScreen)
            QCOMPARE(window->geometry(), target->geometry());
        // E.g. "1024x768-janela-barra-contraste".
        const QString shot =
            QStringLiteral("%1-%2%3-%4")
                .arg(screen, fullScreen ? QStringLiteral("cheia") : QStringLiteral("janela"),
                     workArea.isValid() ? QStringLiteral("-barra") : QString(),
                     highContrast ? QStringLiteral("contraste") : QStringLiteral("normal"));

        // Three stages are measured: waiting, with the voter, and with the slate.
        QStringList faults = Faults(window, target->geometry());
        SaveShot(window, QStringLiteral("layout-%1-aguardando.png").arg(shot));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("aguardando: ") + faults.join(QStringLiteral("; "))));

        // Polling takes the released voter; the long names must show unshortened.
        booth.booth->Poll();
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("Label11"))->text(), LongVoter);
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("LabelNomeEscola"))->text(), LongSchool);
        faults = Faults(window, target->geometry());
        SaveShot(window, QStringLiteral("layout-%1-liberado.png").arg(shot));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("liberado: ") + faults.join(QStringLiteral("; "))));

        // Typing 49 selects the long slate and loads its picture into Image1.
        QTest::keyClicks(window, QStringLiteral("49"));
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("LabelVoto"))->text(), LongSlate);
        QVERIFY(!booth.Get<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
        faults = Faults(window, target->geometry());
        SaveShot(window, QStringLiteral("layout-%1-chapa.png").arg(shot));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("chapa: ") + faults.join(QStringLiteral("; "))));
    }

    // The same 8 screen, mode and contrast rows as `fitsScreen`, without a work area.
    void practiceBoothFitsScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("highContrast");
        for (const char* screen : {"1024x768", "1366x768"}) {
            for (const bool full : {false, true}) {
                for (const bool contrast : {false, true}) {
                    QTest::addRow("%s %s %s", screen, full ? "tela cheia" : "janela",
                                  contrast ? "alto contraste" : "normal")
                        << QString::fromLatin1(screen) << full << contrast;
                }
            }
        }
    }

    // The practice booth's band takes room from the same screen: the booth under it still fits.
    void practiceBoothFitsScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, fullScreen);
        QFETCH(bool, highContrast);
        QScreen* target = ScreenNamed(screen);
        if (!target)
            QSKIP("A tela simulada só existe na plataforma offscreen.");
        // `true` builds the practice booth.
        LongNamesBooth booth(true);
        QUORVIX_USE_DATABASE(booth.db);
        QWidget* window = booth.booth.get();
        window->setScreen(target);
        QTest::keyClick(window, fullScreen ? Qt::Key_Space : Qt::Key_Backspace);
        if (highContrast)
            QTest::keyClick(window, Qt::Key_F3);
        QCoreApplication::processEvents();
        QCOMPARE(window->isFullScreen(), fullScreen);
        // The long slate and its picture are shown before the only measurement.
        QTest::keyClicks(window, QStringLiteral("49"));
        QCOMPARE(booth.Get<QLabel>(QStringLiteral("LabelVoto"))->text(), LongSlate);
        const QStringList faults = Faults(window, target->geometry());
        SaveShot(window,
                 QStringLiteral("layout-treinamento-%1-%2-%3.png")
                     .arg(screen, fullScreen ? QStringLiteral("cheia") : QStringLiteral("janela"),
                          highContrast ? QStringLiteral("contraste") : QStringLiteral("normal")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // 0, 1 or 2 F3 presses times the two dialogs give 6 rows.
    void dialogFollowsLook_data() {
        QTest::addColumn<int>("f3Presses");
        QTest::addColumn<bool>("rename");
        for (const int presses : {0, 1, 2}) {
            for (const bool rename : {false, true}) {
                QTest::addRow("%s, %s",
                              presses == 0   ? "normal"
                              : presses == 1 ? "alto contraste"
                                             : "alto contraste desfeito",
                              rename ? "nome da cabine" : "mensagem")
                    << presses << rename;
            }
        }
    }

    // The booth's own dialogs come in the booth's look: white on black under F3, the desktop's
    // own again once F3 is pressed a second time; readable at 7:1 either way.
    void dialogFollowsLook() {
        QFETCH(int, f3Presses);
        QFETCH(bool, rename);
        LongNamesBooth booth;
        QUORVIX_USE_DATABASE(booth.db);
        SetMessageDialogBackend(std::make_shared<TMessageBoxBackend>());
        QWidget* window = booth.booth.get();
        window->activateWindow();
        // Keys reach the booth only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        for (int press = 0; press < f3Presses; ++press)
            QTest::keyClick(window, Qt::Key_F3);
        // Two presses toggle back, so only a single press leaves high contrast on.
        const bool highContrast = f3Presses == 1;
        QCOMPARE(booth.booth->IsHighContrast(), highContrast);

        // E.g. "layout-dialogo-cabine-1.png".
        const QString shot =
            QStringLiteral("layout-dialogo-%1-%2.png")
                .arg(rename ? QStringLiteral("cabine") : QStringLiteral("mensagem"))
                .arg(f3Presses);
        DialogSeen dialog;
        if (rename) {
            // Renaming is for the time between voters: before the first poll.
            QLabel* name = booth.Get<QLabel>(QStringLiteral("LabelCabine"));
            // Double-clicking LabelCabine asks for the booth's name.
            dialog = ReadDialog(this, shot, [name] {
                QTest::mouseDClick(name, Qt::LeftButton, {}, name->rect().center());
            });
        } else {
            // After polling, Enter with no digits typed brings up the "not typed a number"
            // message.
            booth.booth->Poll();
            dialog = ReadDialog(this, shot, [window] { QTest::keyClick(window, Qt::Key_Return); });
        }
        SetMessageDialogBackend(nullptr);

        QVERIFY(dialog.seen);
        QCOMPARE(dialog.text, rename ? QStringLiteral("Nome desta cabine (mostrado na liberação):")
                                     : QStringLiteral("Você ainda não digitou um número"));
        // Under high contrast the dialog's face must be dark (lightness below 40); otherwise light
        // (above 180).
        if (highContrast)
            QVERIFY2(dialog.face.lightness() < 40, qPrintable(dialog.face.name()));
        else
            QVERIFY2(dialog.face.lightness() > 180, qPrintable(dialog.face.name()));
        QVERIFY2(dialog.textRatio >= 7.0, qPrintable(QString::number(dialog.textRatio)));
        QVERIFY2(dialog.buttonRatio >= 7.0, qPrintable(QString::number(dialog.buttonRatio)));
    }
};

// The screens must exist before QApplication starts, so the test object is run by hand instead of
// through QTEST_MAIN.
int main(int argc, char** argv) {
    // The screens of the school's computers, where the booth runs offscreen.
    QTemporaryDir folder;
    // Only the offscreen platform is given the config file; `folder` is declared before `app`, so
    // the file stays on disk until the application is gone.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && folder.isValid())
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + ScreensConfig(folder.path()).toLocal8Bit());
    // The platform reads QT_QPA_PLATFORM here, with the config file already in place.
    QApplication app(argc, argv);
    TestBoothLayout test;
    // Sets the source path QtTest uses to find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boothlayout.moc"
