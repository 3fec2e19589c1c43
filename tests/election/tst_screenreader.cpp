/*
 * Checks the voting booth and the release station as a screen reader meets them, over AT-SPI on
 * D-Bus. initTestCase starts a driver program once on the AccessibilityDesktop, and the driver's
 * first output line names its bus service. ScreenReader then follows that service, maps each
 * object's description to its path once, and collects property-change events. Each step writes a
 * command line to the driver and reads back one tab-separated line of widget=text pairs, which is
 * compared with the names read over the bus and with the events heard. The tests share the driver
 * and the database in declaration order.
 */
#include "tests/support/AccessibilityDesktop.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

using namespace ElectionSeed;

namespace {

// Path of the application's root accessible, where the walk of the tree starts.
const QString Root = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// AT-SPI's relation types.
constexpr uint LabelFor = 1;
constexpr uint LabelledBy = 2;

// One property change a screen reader is told of; it reads the new value itself, as the
// toolkit's bridge sends the object, not the value.
struct Change {
    // Object path of the accessible whose property changed.
    QString path;
    // Property name taken from the event's first argument, such as accessible-name.
    QString property;
};

// A screen reader's view of one program: reads its objects' properties and hears its events.
class ScreenReader : public QObject {
    Q_OBJECT

public:
    // Keeps the bus; nothing is sent until Listen or Follow is called.
    explicit ScreenReader(QDBusConnection bus) : bus_(bus) {}

    // Subscribes with the registry as Orca does, so that the program's bridge sends the events.
    bool Listen() {
        // Asks the registry to pass on property-change events. Returns true only when a reply
        // arrives within ten seconds.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        call.setArguments({QStringLiteral("object:property-change")});
        return bus_.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }
    bool Follow(const QString& program) {
        program_ = program;
        // An empty path subscribes to PropertyChange from every object of the given service;
        // program_ is also the destination of every later call.
        return bus_.connect(program, QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                            QStringLiteral("PropertyChange"), this,
                            SLOT(PropertyChanged(QDBusMessage)));
    }

    QString Property(const QString& path, const QString& name) {
        // Reads one property of the Accessible interface through the standard Properties.Get call.
        QDBusMessage call = QDBusMessage::createMethodCall(
            program_, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call.setArguments({AccessibleInterface, name});
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("<sem resposta>");
        // The reply wraps the value in a variant, which is unwrapped before it is turned into
        // text.
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
    }
    QString Name(const QString& path) { return Property(path, QStringLiteral("Name")); }

    // Returns the paths of the object's children, or an empty list when the call fails.
    QStringList Children(const QString& path) {
        const QDBusMessage reply =
            bus_.call(QDBusMessage::createMethodCall(program_, path, AccessibleInterface,
                                                     QStringLiteral("GetChildren")),
                      QDBus::Block, 10000);
        QStringList children;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return children;
        const auto list = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        // Each child is a (service, path) structure; only the path is kept, since every call goes
        // to program_.
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath child;
            list.beginStructure();
            list >> service >> child;
            list.endStructure();
            children << child.path();
        }
        list.endArray();
        return children;
    }

    // Every object of the program, as a screen reader walks the tree, by its description.
    QHash<QString, QString> ObjectsByDescription() {
        // Walks the tree breadth-first from Root. The first object met with a given description
        // keeps it, and objects without a description are not listed.
        QHash<QString, QString> objects;
        QStringList pending{Root};
        while (!pending.isEmpty()) {
            const QString path = pending.takeFirst();
            const QString description = Property(path, QStringLiteral("Description"));
            if (!description.isEmpty() && !objects.contains(description))
                objects.insert(description, path);
            pending << Children(path);
        }
        return objects;
    }

    // The objects in the given relation to `path`.
    QStringList Related(const QString& path, uint type) {
        // GetRelationSet returns an array of (type, array of (service, path)) entries.
        const QDBusMessage reply =
            bus_.call(QDBusMessage::createMethodCall(program_, path, AccessibleInterface,
                                                     QStringLiteral("GetRelationSet")),
                      QDBus::Block, 10000);
        QStringList related;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return related;
        const auto set = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        set.beginArray();
        while (!set.atEnd()) {
            uint relation = 0;
            set.beginStructure();
            set >> relation;
            set.beginArray();
            // Every target is read even when the type does not match, so the argument stays
            // positioned on the next relation.
            while (!set.atEnd()) {
                QString service;
                QDBusObjectPath target;
                set.beginStructure();
                set >> service >> target;
                set.endStructure();
                if (relation == type)
                    related << target.path();
            }
            set.endArray();
            set.endStructure();
        }
        set.endArray();
        return related;
    }

    // Events heard since the last Step cleared the list, in arrival order.
    QList<Change> changes;

    // Summarises the events heard as last path segment and property, for failure messages.
    QString Changes() const {
        QStringList told;
        for (const Change& change : changes)
            told << change.path.section(QLatin1Char('/'), -1) + QLatin1Char(' ') + change.property;
        return told.join(QStringLiteral(" | "));
    }

    // Whether the screen reader was told that the object's name changed.
    bool Told(const QString& path) const {
        for (const Change& change : changes) {
            // Only accessible-name changes count as being told of a new name.
            if (change.path == path && change.property == QLatin1String("accessible-name"))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void PropertyChanged(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        // Records the object and the property; values are read later through Property.
        changes.append({message.path(), arguments.value(0).toString()});
    }

private:
    // Connection to the private accessibility bus given by AccessibilityDesktop.
    QDBusConnection bus_;
    // Bus service of the followed program, set by Follow.
    QString program_;
};

} // namespace

// The booth and the release station as a blind pupil's screen reader meets them: the booth, a
// program of its own on a real display with the toolkit's bridge on, over a private
// accessibility bus, through three voters in a row.
class TestScreenReader : public QObject {
    Q_OBJECT

    // One step of the day at the booth or the station; what the windows show afterwards.
    QHash<QString, QString> Step(const QString& step) {
        // Events are cleared first, so Told only sees those that come after this step.
        reader_->changes.clear();
        // The driver reads one command per line on its standard input.
        program_.write(step.toUtf8() + '\n');
        QHash<QString, QString> shown;
        // Returns an empty hash on timeout or when the reply does not start with ok, and the
        // callers fail on that.
        if (!program_.waitForReadyRead(60000))
            return shown;
        // chopped(1) drops the newline. Each field after the first is split at its first '=' into
        // widget and text, as in urna.Label11=ALUNO UM, and any later '=' stays in the text.
        const QString line = QString::fromUtf8(program_.readLine()).chopped(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.value(0) != QLatin1String("ok"))
            return shown;
        for (const QString& field : fields.mid(1))
            shown.insert(field.section(QLatin1Char('='), 0, 0), field.section(QLatin1Char('='), 1));
        return shown;
    }

    // Returns the path of the object with this description, or an empty string when the walk found
    // none.
    QString Path(const char* description) { return objects_.value(QString::fromUtf8(description)); }

    // The booth panel as its screen reader name tells it, from the rows the grid shows.
    static QString PanelName(const QString& shown) {
        // Rows are split at ';' and cells at '|'. The row x|y|z reads "x: y, z" and x|y| reads "x:
        // y"; the rows are joined by "; " after "Cabines: ".
        QStringList booths;
        for (const QString& row : shown.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList cells = row.split(QLatin1Char('|'));
            QString booth = cells.value(0) + QStringLiteral(": ") + cells.value(1);
            if (!cells.value(2).isEmpty())
                booth += QStringLiteral(", ") + cells.value(2);
            booths << booth;
        }
        return QStringLiteral("Cabines: ") + booths.join(QStringLiteral("; "));
    }

private Q_SLOTS:
    void initTestCase() {
        // Fails early, naming the missing piece, when Xvfb or the AT-SPI bus service is not
        // installed.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(), "Xvfb");
        QVERIFY2(
            QFileInfo::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service")),
            "at-spi2-core");
        install_ = std::make_unique<TempInstallation>();
        db_ = std::make_unique<TestDatabase>(*install_, DbEngine::SQLite);
        // Seeds one running election, slate 12 and three voters, whom the booth test releases by
        // RA.
        QUORVIX_USE_DATABASE(*db_);
        AddRunningElection(*db_);
        AddSlate(*db_, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddVoter(*db_, QStringLiteral("ALUNO UM"), QStringLiteral("1001"));
        AddVoter(*db_, QStringLiteral("ALUNO DOIS"), QStringLiteral("1002"));
        AddVoter(*db_, QStringLiteral("ALUNO TRES"), QStringLiteral("1003"));

        desktop_ = std::make_unique<AccessibilityDesktop>();
        QVERIFY(desktop_->IsReady());
        // The reader talks over the accessibility bus, not the session bus.
        bus_ = desktop_->ConnectAccessibility();
        QVERIFY(bus_.isConnected());
        reader_ = std::make_unique<ScreenReader>(bus_);
        // The registry subscription is made before the driver is started.
        QVERIFY(reader_->Listen());

        // The driver gets the desktop's environment and runs in the temporary installation's
        // folder.
        program_.setProcessEnvironment(desktop_->Programs());
        program_.setWorkingDirectory(install_->Path());
        // Only stdout is read for replies; the driver's stderr goes to the test's own stderr, so
        // it cannot mix with the reply lines.
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("quorvix_booth_a11y_driver")),
                       {QStringLiteral("protegido"), QStringLiteral("eleicao")});
        // The first line must announce the driver's bus service before anything can be followed.
        QVERIFY(program_.waitForReadyRead(40000));
        const QString line = QString::fromLatin1(program_.readLine().trimmed());
        QVERIFY2(line.startsWith(QLatin1String("BUS :")), qPrintable(line));
        QVERIFY(reader_->Follow(line.mid(4)));
        // The description-to-path map is built once and reused by every test, so the objects
        // looked up later must exist at this point.
        objects_ = reader_->ObjectsByDescription();
        QVERIFY(!objects_.isEmpty());
    }

    void cleanupTestCase() {
        // There is nothing to stop if the driver never started or has already ended.
        if (program_.state() == QProcess::NotRunning)
            return;
        // Asks the driver to end, then waits up to 20 seconds.
        program_.terminate();
        program_.waitForFinished(20000);
    }

    // Each caption on screen is the label of its value, not a second object of the same name.
    void captionsLabelTheirValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        // A value label reads its value; a field is named by its caption, as fields are.
        QTest::addColumn<bool>("showsValue");
        QTest::newRow("voter") << QStringLiteral("Eleitor liberado para votar nesta urna")
                               << QStringLiteral("Nome do Eleitor") << true;
        QTest::newRow("RA") << QStringLiteral("Número do eleitor liberado")
                            << QStringLiteral("RA / RG") << true;
        QTest::newRow("slate") << QStringLiteral("Chapa do número digitado, BRANCO ou NULO")
                               << QStringLiteral("Chapa / Candidato") << true;
        QTest::newRow("station's president") << QStringLiteral("Presidente da mesa do turno aberto")
                                             << QStringLiteral("Presidente") << true;
        // A field has no shown value to read, so only its label relations are checked for this
        // row.
        QTest::newRow("station's RA field")
            << QStringLiteral("Digite o RA do eleitor e aperte Enter para consultar")
            << QStringLiteral("RA / RG") << false;
    }
    void captionsLabelTheirValues() {
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(bool, showsValue);
        const QString valuePath = objects_.value(value);
        QVERIFY2(!valuePath.isEmpty(), qPrintable(value));
        const QStringList labels = reader_->Related(valuePath, LabelledBy);
        // Exactly one caption labels each value, and that caption points back to the value alone.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(reader_->Name(labels.first()), caption);
        QCOMPARE(reader_->Related(labels.first(), LabelFor), QStringList{valuePath});
        // "Nome do eleitor: vazio", "Chapa: vazio": the value's own name, not the caption's.
        if (showsValue)
            QVERIFY(reader_->Name(valuePath) != caption &&
                    reader_->Name(valuePath).contains(QStringLiteral(": ")));
    }

    // Three voters in a row: after each step every value reads as what the booth shows, and the
    // change of each value is told as it happens.
    void threeVotersHeardAsShown() {
        // Paths are looked up by description, so a change to a description breaks these lookups.
        const QString voter = Path("Eleitor liberado para votar nesta urna");
        const QString ra = Path("Número do eleitor liberado");
        const QString first = Path("Primeiro dígito do número da chapa");
        const QString second = Path("Segundo dígito do número da chapa");
        const QString slate = Path("Chapa do número digitado, BRANCO ou NULO");
        const QString audio =
            Path("Orientação falada ligada ou desligada; a tecla F2 liga e desliga");
        for (const QString& path : {voter, ra, first, second, slate, audio})
            QVERIFY(!path.isEmpty());
        // Before any step, the booth reads empty values.
        QCOMPARE(reader_->Name(voter), QStringLiteral("Nome do eleitor: vazio"));
        QCOMPARE(reader_->Name(slate), QStringLiteral("Chapa: vazio"));

        struct Heard {
            QString path;
            QString name;
        };
        // Pairs a driver command with the names expected after it; each Heard must both read as
        // given and have been told as a name change.
        struct Moment {
            QString step;
            QList<Heard> heard;
        };
        const QList<Moment> day = {
            {QStringLiteral("liberar 1001"),
             {{voter, QStringLiteral("Nome do eleitor: ALUNO UM")},
              {ra, QStringLiteral("RA / RG: 1001")}}},
            {QStringLiteral("tecla 1"),
             {{first, QStringLiteral("Primeiro dígito: 1")},
              {slate, QStringLiteral("Chapa: 1, NULO")}}},
            {QStringLiteral("tecla 2"),
             {{second, QStringLiteral("Segundo dígito: 2")},
              {slate, QStringLiteral("Chapa: 12, CHAPA AZUL")}}},
            {QStringLiteral("tecla confirma"),
             {{voter, QStringLiteral("Nome do eleitor: vazio")},
              {first, QStringLiteral("Primeiro dígito: vazio")},
              {slate, QStringLiteral("Chapa: vazio")}}},
            {QStringLiteral("liberar 1002"),
             {{voter, QStringLiteral("Nome do eleitor: ALUNO DOIS")},
              {ra, QStringLiteral("RA / RG: 1002")}}},
            {QStringLiteral("tecla 9"),
             {{first, QStringLiteral("Primeiro dígito: 9")},
              {slate, QStringLiteral("Chapa: 9, NULO")}}},
            {QStringLiteral("tecla 9"),
             {{second, QStringLiteral("Segundo dígito: 9")},
              {slate, QStringLiteral("Chapa: 99, NULO")}}},
            {QStringLiteral("tecla corrige"),
             {{first, QStringLiteral("Primeiro dígito: vazio")},
              {second, QStringLiteral("Segundo dígito: vazio")},
              {slate, QStringLiteral("Chapa: vazio")}}},
            {QStringLiteral("tecla branco"),
             {{first, QStringLiteral("Primeiro dígito: 0")},
              {second, QStringLiteral("Segundo dígito: 0")},
              {slate, QStringLiteral("Chapa: BRANCO")}}},
            {QStringLiteral("tecla confirma"),
             {{voter, QStringLiteral("Nome do eleitor: vazio")},
              {ra, QStringLiteral("RA / RG: vazio")}}},
            {QStringLiteral("liberar 1003"),
             {{voter, QStringLiteral("Nome do eleitor: ALUNO TRES")}}},
            {QStringLiteral("tecla F2"), {{audio, QStringLiteral("Áudio ligado (F2)")}}},
            {QStringLiteral("tecla 1"), {{slate, QStringLiteral("Chapa: 1, NULO")}}},
            {QStringLiteral("tecla 2"), {{slate, QStringLiteral("Chapa: 12, CHAPA AZUL")}}},
            {QStringLiteral("tecla confirma"), {{voter, QStringLiteral("Nome do eleitor: vazio")}}},
        };
        // Every step checks all values against the shown labels, then checks the changes listed
        // for it.
        for (const Moment& moment : day) {
            const QHash<QString, QString> shown = Step(moment.step);
            QVERIFY2(!shown.isEmpty(), qPrintable(moment.step));
            // Read as a screen reader reads it: the name says what the label shows.
            const QList<std::pair<QString, QString>> values = {
                {voter, QStringLiteral("urna.Label11")},
                {ra, QStringLiteral("urna.Label13")},
                {first, QStringLiteral("urna.PanelNumeroUm")},
                {second, QStringLiteral("urna.PanelNumeroDois")},
            };
            for (const auto& [path, label] : values) {
                // An empty label must read as ": vazio"; otherwise the name ends with the shown
                // text. For example, after liberar 1001 Label11 shows ALUNO UM and the name reads
                // "Nome do eleitor: ALUNO UM".
                const QString text = shown.value(label);
                const QString name = reader_->Name(path);
                QVERIFY2(text.isEmpty() ? name.endsWith(QLatin1String(": vazio"))
                                        : name.endsWith(QStringLiteral(": ") + text),
                         qPrintable(moment.step + QStringLiteral(": ") + name));
            }
            // The slate label shows "..." when nothing has been typed, and that reads as vazio.
            const QString slateShown = shown.value(QStringLiteral("urna.LabelVoto"));
            QVERIFY2(reader_->Name(slate).endsWith(
                         slateShown == QLatin1String("...") ? QStringLiteral("vazio") : slateShown),
                     qPrintable(moment.step + QStringLiteral(": ") + reader_->Name(slate)));
            // The audio switch reads exactly its label text, such as "Áudio ligado (F2)" after F2.
            QCOMPARE(reader_->Name(audio), shown.value(QStringLiteral("urna.LabelAudio")));
            for (const Heard& heard : moment.heard) {
                QCOMPARE(reader_->Name(heard.path), heard.name);
                // Events arrive asynchronously over the bus. QTRY keeps the event loop running for
                // up to 20 seconds so PropertyChanged can record them.
                QTRY_VERIFY2_WITH_TIMEOUT(reader_->Told(heard.path),
                                          qPrintable(moment.step + QStringLiteral(" -> ") +
                                                     heard.name + QStringLiteral(": ") +
                                                     reader_->Changes()),
                                          20000);
            }
        }
    }

    // The poll worker's station: its status line and its booth panel read as shown, and each
    // change is told.
    void releaseStationHeardAsShown() {
        const QString status = Path("Mensagem da última consulta ou liberação");
        const QString panel = Path("Cada cabine aberta: nome, situação, há quanto tempo e se ainda "
                                   "dá sinal");
        const QString president = Path("Presidente da mesa do turno aberto");
        QVERIFY(!status.isEmpty());
        QVERIFY(!panel.isEmpty());
        QVERIFY(!president.isEmpty());

        // The president's name is the caption "Presidente: " plus the label text the station
        // reports.
        QHash<QString, QString> shown = Step(QStringLiteral("painel"));
        QCOMPARE(reader_->Name(president),
                 QStringLiteral("Presidente: ") +
                     shown.value(QStringLiteral("liberacao.LabelPresidente")));

        const QStringList voters = {QStringLiteral("1001"), QStringLiteral("1002"),
                                    QStringLiteral("1003")};
        // Adds voters with RA 10010, 10020 and 10030, named ALUNO 1001A and so on, because the
        // earlier booth test already had 1001 to 1003 vote.
        for (const QString& voter : voters) {
            AddVoter(*db_, QStringLiteral("ALUNO ") + voter + QStringLiteral("A"),
                     voter + QStringLiteral("0"));
        }
        for (const QString& voter : voters) {
            const QString ra = voter + QStringLiteral("0");
            shown = Step(QStringLiteral("liberar ") + ra);
            const QString statusName = QStringLiteral("Situação da liberação: ") +
                                       shown.value(QStringLiteral("liberacao.Label2"));
            // Each release must succeed; the status name is its caption plus the shown text.
            QVERIFY2(shown.value(QStringLiteral("liberacao.Label2"))
                         .startsWith(QLatin1String("Pode Votar")),
                     qPrintable(statusName));
            QCOMPARE(reader_->Name(status), statusName);
            QTRY_VERIFY2_WITH_TIMEOUT(reader_->Told(status), qPrintable(reader_->Changes()), 20000);
            // While a voter is released, the booth panel must name that voter.
            const QString busy = PanelName(shown.value(QStringLiteral("liberacao.GridCabines")));
            QVERIFY2(busy.contains(QStringLiteral("ALUNO ") + voter + QStringLiteral("A")),
                     qPrintable(busy));
            QCOMPARE(reader_->Name(panel), busy);
            QTRY_VERIFY2_WITH_TIMEOUT(reader_->Told(panel), qPrintable(reader_->Changes()), 20000);

            // A blank vote and its confirmation free the booth before the next voter.
            Step(QStringLiteral("tecla branco"));
            Step(QStringLiteral("tecla confirma"));
            shown = Step(QStringLiteral("painel"));
            const QString free = PanelName(shown.value(QStringLiteral("liberacao.GridCabines")));
            // Once the booth is free, the panel shows no voter name.
            QVERIFY2(!free.contains(QStringLiteral("ALUNO")), qPrintable(free));
            QCOMPARE(reader_->Name(panel), free);
            QTRY_VERIFY2_WITH_TIMEOUT(reader_->Told(panel), qPrintable(reader_->Changes()), 20000);
            const QString voted = QStringLiteral("Situação da liberação: ") +
                                  shown.value(QStringLiteral("liberacao.Label2"));
            QCOMPARE(reader_->Name(status), voted);
        }
    }

private:
    // Created in initTestCase and kept for the whole test case.
    std::unique_ptr<TempInstallation> install_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<AccessibilityDesktop> desktop_;
    // Holds no live connection until initTestCase assigns the accessibility bus.
    QDBusConnection bus_{QString()};
    std::unique_ptr<ScreenReader> reader_;
    // The single driver process, kept running across all tests and stopped in cleanupTestCase.
    QProcess program_;
    // Description-to-path map built in initTestCase.
    QHash<QString, QString> objects_;
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
