#pragma once

#include "forms/FormCadastroPadrao.h"
#include "widgets/FormExibir.h"

#include <QtGlobal>
#include <memory>

class QComboBox;
class QLineEdit;
class TDropDownComboBox;
class TModelMesario;

// One presiding officer or poll worker, chosen among the voters: leaving the name copies the
// voter's RA and class, which stay editable.
class TFormCadastroMesario : public TFormCadastroPadrao, public IFormExibir {
    Q_OBJECT

public:
    // id 0 with insert for a new poll worker; a stored one's ID without insert to edit it.
    TFormCadastroMesario(QWidget* owner, qint32 id, bool insert);
    ~TFormCadastroMesario() override;

    static std::shared_ptr<IFormExibir> New(QWidget* owner, qint32 id, bool insert);
    int Exibir() override { return ShowModal(); }

    void FormCreate();
    void GetRegisterDB();
    void GetRegisterForm();
    void Save() override;
    // The voters' names, in name order.
    void FillVoterNames();
    // RA and class of the voter with the name typed; both empty when no voter has it.
    void CopyVoterDetails();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelMesario> mesario_;

    QLineEdit* idEdit_ = nullptr;
    TDropDownComboBox* nameCombo_ = nullptr;
    QLineEdit* raEdit_ = nullptr;
    QLineEdit* classEdit_ = nullptr;
    QComboBox* roleCombo_ = nullptr;
};
