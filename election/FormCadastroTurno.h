#pragma once

#include "forms/FormCadastroPadrao.h"
#include "rules/ShiftService.h"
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
    // Every 100 ms: the buttons and inputs follow the status shown (a closed shift is only shown).
    void UpdateControls();
    // The drop-down lists, filled afresh each time they open.
    void FillPresidingOfficers();
    void FillPollWorkers();
    // "Abrir" and "Fechar": store the shift with its new status and close the window.
    void OpenShift();
    void CloseShift();
    // The stored shift into the controls, and the controls into the shift record.
    void LoadShift();
    void ReadShiftFromForm();
    // Stores the shift (a new one opened, a stored one updated); an error when nothing was stored.
    ShiftOutcome StoreShift();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    // The fields a shift cannot be stored without, checked before anything changes.
    void CheckOfficersAndPeriod();
    void FillOfficers(QComboBox* combo, const QString& funcao);
    void SetClosingShown(bool shown);

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelTurno> shift_;

    QLineEdit* idEdit_ = nullptr;
    QLineEdit* statusEdit_ = nullptr;
    TDropDownComboBox* presidingOfficerCombo_ = nullptr;
    TDropDownComboBox* pollWorkerCombo_ = nullptr;
    QComboBox* periodCombo_ = nullptr;
    QDateTimeEdit* openingPicker_ = nullptr;
    QDateTimeEdit* closingPicker_ = nullptr;
    QLabel* closingCaption_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    DataSetTableModel* shiftRow_ = nullptr;
    QTimer* controlsTimer_ = nullptr;
};
