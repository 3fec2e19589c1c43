#pragma once

#include "forms/FormCadastroPadrao.h"
#include "widgets/FormExibir.h"

#include <QtGlobal>
#include <memory>

class QComboBox;
class QLineEdit;
class TModelInstituicao;

// The school and the title of its election, with the person responsible and how to reach the
// school. Every save stamps the date.
class TFormCadastroEscola : public TFormCadastroPadrao, public IFormExibir {
    Q_OBJECT

public:
    // id 0 with insert for the school's first record; its ID without insert to edit it.
    TFormCadastroEscola(QWidget* owner, qint32 id, bool insert);
    ~TFormCadastroEscola() override;

    static std::shared_ptr<IFormExibir> New(QWidget* owner, qint32 id, bool insert);
    int Exibir() override { return ShowModal(); }

    void FormCreate();
    void GetRegisterDB();
    void GetRegisterForm();
    void Save() override;

private:
    void BuildControls();

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelInstituicao> instituicao_;

    QLineEdit* idEdit_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* electionTitleEdit_ = nullptr;
    QLineEdit* cityEdit_ = nullptr;
    QComboBox* stateCombo_ = nullptr;
    QLineEdit* responsibleEdit_ = nullptr;
    QLineEdit* emailEdit_ = nullptr;
    QLineEdit* phoneEdit_ = nullptr;
};
