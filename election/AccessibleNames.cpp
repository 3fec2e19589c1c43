#include "election/AccessibleNames.h"

#include <QWidget>
#include <iterator>

namespace {

struct Naming {
    const char* control;
    const char* name;
    const char* description;
};

void Apply(QWidget* window, const Naming* namings, int count) {
    for (int index = 0; index < count; ++index) {
        const Naming& naming = namings[index];
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(naming.control));
        if (!control)
            continue;
        control->setAccessibleName(QString::fromUtf8(naming.name));
        control->setAccessibleDescription(QString::fromUtf8(naming.description));
    }
}

const Naming BoothNamings[] = {
    {"Panel1", "Urna", "Urna eletrônica da escola"},
    {"LabelRodape", "Créditos", "Quem fez o programa"},
    {"PanelTela", "Tela da urna", "Mostra a escola, o eleitor, o número digitado e a chapa"},
    {"LabelNomeEscola", "Instituição", "Nome da escola"},
    {"LabelDescricaoVotacao", "Título", "Título da eleição"},
    {"Label11", "Nome do eleitor", "Eleitor liberado para votar nesta urna"},
    {"Label13", "RA / RG", "Número do eleitor liberado"},
    {"PanelNumeroUm", "Primeiro dígito", "Primeiro dígito do número da chapa"},
    {"PanelNumeroDois", "Segundo dígito", "Segundo dígito do número da chapa"},
    {"LabelVoto", "Chapa / Candidato", "Chapa do número digitado, BRANCO ou NULO"},
    {"Image1", "Foto", "Foto da chapa do número digitado"},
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
    {"LabelAudio", "Áudio", "Orientação falada ligada ou desligada; a tecla F2 liga e desliga"},
    {"LabelTeclas", "Teclas da urna", "As teclas que votam e as que mudam a urna"},
};

const Naming ReleaseNamings[] = {
    {"Panel1", "Liberação do eleitor", "Consulta e libera um eleitor por vez para a urna"},
    {"LabelRodape", "Créditos", "Quem fez o programa"},
    {"LabelPresidente", "Presidente", "Presidente da mesa do turno aberto"},
    {"LabelMesario", "Mesário", "Mesário do turno aberto"},
    {"LabelTurno", "Período", "Período do turno aberto"},
    {"LabelAbertura", "Abertura do Turno", "Data e hora em que o turno foi aberto"},
    {"LabelFechamento", "Fechamento do Turno", "Data e hora em que o turno foi fechado"},
    {"LabelStatus", "Status", "Situação do turno"},
    {"LabelEleicao", "Eleição", "EM ANDAMENTO, ENCERRADA ou NÃO INICIADA"},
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
    {"Label2", "Situação da liberação", "Mensagem da última consulta ou liberação"},
};

} // namespace

namespace AccessibleNames {

void NameBooth(QWidget* booth) {
    Apply(booth, BoothNamings, int(std::size(BoothNamings)));
}

void NameReleaseStation(QWidget* station) {
    Apply(station, ReleaseNamings, int(std::size(ReleaseNamings)));
}

} // namespace AccessibleNames
