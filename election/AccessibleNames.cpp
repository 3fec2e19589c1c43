/*
 * Gives screen readers names and descriptions for the widgets of two windows, the voting booth and
 * the voter release station, finding each widget by object name among the window's descendants.
 * Static tables drive three passes: Apply sets fixed names and descriptions; NameValues gives
 * value labels a spoken caption and links the caption label shown beside them; LinkCaptions links
 * captions to editable controls. The booth then gets slate and photo names built from the labels'
 * current texts. The station's booth grid gets one summary name that a zero-delay timer rebuilds
 * after model changes. Widgets a window lacks are skipped, so the windows' child widgets must
 * exist before these calls.
 */
#include "election/AccessibleNames.h"

#include "widgets/AccessibleLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <iterator>

namespace {

// Control is an object name. The description is set on every control found.
struct Naming {
    const char* control;
    // Null: the name is the value's, given below.
    const char* name;
    const char* description;
};

// A label that shows a value, read with its caption; `shownCaption` is the caption's text on
// screen (null: none there).
struct ValueNaming {
    const char* control;
    const char* shownCaption;
    const char* spokenCaption;
};

// A control whose caption on screen labels it.
struct CaptionLink {
    const char* control;
    const char* shownCaption;
};

// Controls are looked up recursively under the window, and absent ones are skipped. A null name
// leaves the control's current accessible name as it is.
void Apply(QWidget* window, const Naming* namings, int count) {
    for (int index = 0; index < count; ++index) {
        const Naming& naming = namings[index];
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(naming.control));
        if (!control)
            continue;
        if (naming.name)
            control->setAccessibleName(QString::fromUtf8(naming.name));
        control->setAccessibleDescription(QString::fromUtf8(naming.description));
    }
}

// The caption on screen next to `control`: the label of the same panel with that text.
QLabel* ShownCaption(QWidget* control, const char* text) {
    // Only direct QLabel children of the control's parent are searched, matched on exact text, and
    // the first match wins. Null text, no parent, or no match gives null.
    if (!text || !control->parentWidget())
        return nullptr;
    const QString caption = QString::fromUtf8(text);
    const auto labels =
        control->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels) {
        // The control itself is excluded, since a value label may show the same text as its
        // caption.
        if (label != control && label->text() == caption)
            return label;
    }
    return nullptr;
}

void NameValues(QWidget* window, const ValueNaming* namings, int count) {
    for (int index = 0; index < count; ++index) {
        const ValueNaming& naming = namings[index];
        // Only QLabel controls are found here. Any other type is skipped.
        auto* value = window->findChild<QLabel*>(QString::fromLatin1(naming.control));
        if (!value)
            continue;
        // The spoken caption can differ from the shown one, for example "Nome do Eleitor" on
        // screen but "Nome do eleitor" spoken.
        AccessibleLabel::Name(value, QString::fromUtf8(naming.spokenCaption));
        if (QLabel* caption = ShownCaption(value, naming.shownCaption))
            AccessibleLabel::Link(caption, value);
    }
}

// Covers edits and the grid, which are not value labels, so they only get the link to their shown
// caption.
void LinkCaptions(QWidget* window, const CaptionLink* links, int count) {
    for (int index = 0; index < count; ++index) {
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(links[index].control));
        if (!control)
            continue;
        if (QLabel* caption = ShownCaption(control, links[index].shownCaption))
            AccessibleLabel::Link(caption, control);
    }
}

// The digit panels have no shown caption, so they get only a spoken name and no link.
const ValueNaming BoothValues[] = {
    {"LabelNomeEscola", "Instituição", "Instituição"},
    {"LabelDescricaoVotacao", "Título", "Título"},
    {"LabelCabine", "Cabine", "Cabine"},
    {"Label11", "Nome do Eleitor", "Nome do eleitor"},
    {"Label13", "RA / RG", "RA / RG"},
    {"PanelNumeroUm", nullptr, "Primeiro dígito"},
    {"PanelNumeroDois", nullptr, "Segundo dígito"},
    {"LabelVoto", "Chapa / Candidato", "Chapa"},
    {"Image1", "Foto", "Foto"},
};

const ValueNaming ReleaseValues[] = {
    {"LabelPresidente", "Presidente", "Presidente"},
    {"LabelMesario", "Mesário", "Mesário"},
    {"LabelTurno", "Período", "Período"},
    {"LabelAbertura", "Abertura do Turno", "Abertura do Turno"},
    {"LabelFechamento", "Fechamento do Turno", "Fechamento do Turno"},
    {"LabelStatus", "Status", "Status do turno"},
    {"LabelEleicao", "Eleição", "Eleição"},
    {"Label2", nullptr, "Situação da liberação"},
};

// Each caption here must match the label's screen text exactly for a link to be made.
const CaptionLink ReleaseCaptions[] = {
    {"EditRA", "RA / RG"},
    {"EditStatus", "Votou"},
    {"EditNomeAluno", "Nome do Eleitor"},
    {"GridCabines", "Cabines"},
};

// The slate as the voter hears it: the number typed with the slate it names ("12, CHAPA AZUL",
// "99, NULO"), BRANCO alone, nothing while no number is typed.
void NameSlate(QWidget* booth) {
    auto* slate = booth->findChild<QLabel*>(QStringLiteral("LabelVoto"));
    auto* first = booth->findChild<QLabel*>(QStringLiteral("PanelNumeroUm"));
    auto* second = booth->findChild<QLabel*>(QStringLiteral("PanelNumeroDois"));
    auto* picture = booth->findChild<QLabel*>(QStringLiteral("Image1"));
    // All four labels are needed. If any is missing, neither dynamic name is set.
    if (!slate || !first || !second || !picture)
        return;
    // Runs after NameValues and names LabelVoto again, this time with a callback. With digits "1"
    // and "2" and the slate "CHAPA AZUL", it gives "12, CHAPA AZUL". "..." and BRANCO are returned
    // as they are, and with no digits the slate text alone is returned.
    AccessibleLabel::Name(slate, QStringLiteral("Chapa"), [slate, first, second] {
        const QString shown = slate->text();
        if (shown == QLatin1String("...") || shown == QLatin1String("BRANCO"))
            return shown;
        const QString number = first->text() + second->text();
        return number.isEmpty() ? shown : number + QStringLiteral(", ") + shown;
    });
    AccessibleLabel::Name(picture, QStringLiteral("Foto"), [slate, picture] {
        // The photo's name is empty while no pixmap is shown, and otherwise it repeats the slate
        // text.
        return picture->pixmap().isNull() ? QString() : slate->text();
    });
}

// The booth panel in one name ("Cabines: Cabine 1: livre; Cabine 2: votando, ANA"), told again
// only when a booth, its state or its voter changes: the time in state ticks every second.
void DescribeBooths(QTableWidget* grid) {
    // A single-shot, zero-interval timer merges the model signals from one event-loop pass into a
    // single rebuild. It is parented to the grid and goes away with it.
    auto* settle = new QTimer(grid);
    settle->setSingleShot(true);
    settle->setInterval(0);
    QObject::connect(settle, &QTimer::timeout, grid, [grid] {
        QStringList booths;
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Missing cells read as empty text.
            const auto cell = [grid, row](int column) {
                const QTableWidgetItem* item = grid->item(row, column);
                return item ? item->text() : QString();
            };
            // Columns 0, 1 and 3 give the booth name, its state and its voter. Column 2 is never
            // read, so changes there leave the name unchanged.
            QString booth = cell(0);
            if (!cell(1).isEmpty())
                booth += QStringLiteral(": ") + cell(1);
            if (!cell(3).isEmpty())
                booth += QStringLiteral(", ") + cell(3);
            booths << booth;
        }
        const QString name = QStringLiteral("Cabines: ") +
                             (booths.isEmpty() ? QStringLiteral("nenhuma cabine aberta")
                                               : booths.join(QStringLiteral("; ")));
        // The name is set only when it differs, so an update touching only column 2 does not
        // announce the panel again.
        if (grid->accessibleName() != name)
            grid->setAccessibleName(name);
    });
    // start() restarts a pending timer, so a burst of changes still gives one rebuild.
    const auto changed = [settle] { settle->start(); };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, settle, changed);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, settle, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, settle, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, settle, changed);
    // Builds the first name for rows already present once control returns to the event loop.
    settle->start();
}

const Naming BoothNamings[] = {
    {"Panel1", "Urna", "Urna eletrônica da escola"},
    {"LabelRodape", "Créditos", "Quem fez o programa"},
    {"PanelTela", "Tela da urna", "Mostra a escola, o eleitor, o número digitado e a chapa"},
    {"LabelNomeEscola", nullptr, "Nome da escola"},
    {"LabelDescricaoVotacao", nullptr, "Título da eleição"},
    {"LabelCabine", nullptr, "Nome desta cabine; clique duas vezes para mudar"},
    {"Label11", nullptr, "Eleitor liberado para votar nesta urna"},
    {"Label13", nullptr, "Número do eleitor liberado"},
    {"PanelNumeroUm", nullptr, "Primeiro dígito do número da chapa"},
    {"PanelNumeroDois", nullptr, "Segundo dígito do número da chapa"},
    {"LabelVoto", nullptr, "Chapa do número digitado, BRANCO ou NULO"},
    {"Image1", nullptr, "Foto da chapa do número digitado"},
    {"Panel20", "FIM", "Voto confirmado"},
    {"Label6", "Quorvix", "Nome e versão do programa"},
    {"Panel15", "Teclado da urna",
     "Teclado numérico com as teclas BRANCO, CORRIGE e CONFIRMA; aberto quando um eleitor é "
     "liberado"},
    {"Panel5", "Tecla 1", "Digita o número 1"},
    {"Panel6", "Tecla 2", "Digita o número 2"},
    {"Panel7", "Tecla 3", "Digita o número 3"},
    {"Panel8", "Tecla 4", "Digita o número 4"},
    {"Panel9", "Tecla 5", "Digita o número 5"},
    {"Panel10", "Tecla 6", "Digita o número 6"},
    {"Panel11", "Tecla 7", "Digita o número 7"},
    {"Panel12", "Tecla 8", "Digita o número 8"},
    {"Panel13", "Tecla 9", "Digita o número 9"},
    {"Panel14", "Tecla 0", "Digita o número 0"},
    {"Panel2", "BRANCO", "Vota em branco; no teclado, a tecla - (menos)"},
    {"Panel3", "CORRIGE", "Apaga o número digitado; no teclado, a tecla , (vírgula) ou Del"},
    {"Panel4", "CONFIRMA", "Confirma o voto; no teclado, a tecla Enter"},
    {"LabelAudio", "", "Orientação falada ligada ou desligada; a tecla F2 liga e desliga"},
    {"LabelTeclas", "Teclas da urna", "As teclas que votam e as que mudam a urna"},
};

const Naming ReleaseNamings[] = {
    {"Panel1", "Liberação do eleitor", "Consulta e libera um eleitor por vez para a urna"},
    {"LabelRodape", "Créditos", "Quem fez o programa"},
    {"LabelPresidente", nullptr, "Presidente da mesa do turno aberto"},
    {"LabelMesario", nullptr, "Mesário do turno aberto"},
    {"LabelTurno", nullptr, "Período do turno aberto"},
    {"LabelAbertura", nullptr, "Data e hora em que o turno foi aberto"},
    {"LabelFechamento", nullptr, "Data e hora em que o turno foi fechado"},
    {"LabelStatus", nullptr, "Situação do turno"},
    {"LabelEleicao", nullptr, "EM ANDAMENTO, ENCERRADA ou NÃO INICIADA"},
    {"EditRA", "RA / RG", "Digite o RA do eleitor e aperte Enter para consultar"},
    {"EditNomeAluno", "Nome do Eleitor", "Nome do eleitor consultado"},
    {"EditStatus", "Votou", "NAO, LIBERADO ou SIM"},
    {"CheckBoxAudio", "Eleitor com deficiência visual: ativar áudio",
     "A urna fala com este eleitor, e só com ele"},
    {"BitBtnLiberar", "Liberar", "Libera o eleitor consultado para votar na urna"},
    {"BitBtnCancelarLiberacao", "Cancelar liberação",
     "Devolve o eleitor liberado que ainda não votou à situação NAO"},
    {"BitBtnTreinamento", "Urna de treinamento",
     "Abre a urna de treinamento: os alunos experimentam a urna, e nenhum voto vale"},
    {"GridCabines", "Cabines",
     "Cada cabine aberta: nome, situação, há quanto tempo e se ainda dá sinal"},
    {"Label2", nullptr, "Mensagem da última consulta ou liberação"},
};

} // namespace

namespace AccessibleNames {

void NameBooth(QWidget* booth) {
    // Apply runs first. NameValues then names the value labels, and NameSlate finally names
    // LabelVoto and Image1 again with callbacks.
    Apply(booth, BoothNamings, int(std::size(BoothNamings)));
    NameValues(booth, BoothValues, int(std::size(BoothValues)));
    NameSlate(booth);
}

void NameReleaseStation(QWidget* station) {
    Apply(station, ReleaseNamings, int(std::size(ReleaseNamings)));
    NameValues(station, ReleaseValues, int(std::size(ReleaseValues)));
    LinkCaptions(station, ReleaseCaptions, int(std::size(ReleaseCaptions)));
    // The booth summary is set up only when the station has a table widget named GridCabines.
    if (auto* grid = station->findChild<QTableWidget*>(QStringLiteral("GridCabines")))
        DescribeBooths(grid);
}

} // namespace AccessibleNames
