#pragma once

#include "election/base/FormCadastroPadrao.h"
#include "widgets/FormExibir.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class DataSetTableModel;
class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDropDownComboBox;
class TModelTurno;

// Opens a shift with a presiding officer, a poll worker and a period, and later closes it. A
// closed shift is only shown.
class TFormCadastroTurno : public TFormCadastroPadrao, public IFormExibir {
    Q_OBJECT

public:
    // id 0 with insert for a new shift; a stored shift's ID without insert to show or close it.
    TFormCadastroTurno(QWidget* owner, qint32 id, bool insert);
    ~TFormCadastroTurno() override;

    // The window belongs to the application, whatever the opener.
    static std::shared_ptr<IFormExibir> New(QWidget* owner, qint32 id, bool insert);
    int Exibir() override { return ShowModal(); }

    void FormCreate();
    void FormShow() override;
    void FormClose();
    void Timer1Timer();
    void ComboBoxPRESIDENTEDropDown();
    void ComboBoxMESARIODropDown();
    void BitBtnAbrirClick();
    void BitBtnFecharClick();
    void GetRegisterDB();
    void GetRegisterForm();
    // Stores the shift (inserted or updated); an error when nothing was stored.
    void GravarTurno();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    // The fields a shift cannot be stored without, checked before anything changes.
    void ValidarCampos();
    void FillOfficers(QComboBox* combo, const QString& funcao);
    void SetClosingShown(bool shown);
    void InsertShift();

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelTurno> FTurno;

    QLineEdit* EditID = nullptr;
    QLineEdit* EditSTATUS = nullptr;
    TDropDownComboBox* ComboBoxPRESIDENTE = nullptr;
    TDropDownComboBox* ComboBoxMESARIO = nullptr;
    QComboBox* ComboBoxTURNO = nullptr;
    QDateTimeEdit* DateTimePickerABERTURA = nullptr;
    QDateTimeEdit* DateTimePickerFECHAMENTO = nullptr;
    QLabel* LabelFECHAMENTO = nullptr;
    QPushButton* BitBtnAbrir = nullptr;
    QPushButton* BitBtnFechar = nullptr;
    DataSetTableModel* DataSourceTurno = nullptr;
    QTimer* Timer1 = nullptr;
};
