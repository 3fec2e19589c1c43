#pragma once

#include "widgets/BorderStyle.h"
#include "widgets/Paramns.h"

#include <QString>
#include <memory>

class IFontDefault;
class QWidget;

// Sets caption, font, size and border of a window. Every variant centres the window on the
// screen, now and each time it is shown. Sizes are client sizes; the Dialog and ToolWindow
// borders fix the window at the size given.
class IFormsConfigure {
public:
    virtual ~IFormsConfigure() = default;
    virtual IFormsConfigure& ConfigureForm(QWidget* form, const IFontDefault& font,
                                           const QString& caption, int height, int width,
                                           TBorderStyle borderStyle) = 0;
    virtual IFormsConfigure& ConfigureForm(QWidget* form, const TParamns& params) = 0;
    // The toolkit's default font, black.
    virtual IFormsConfigure& ConfigureForm(QWidget* form, const QString& caption, int height,
                                           int width, TBorderStyle borderStyle) = 0;
    // Font size 10, centred, the given border; the size stays.
    virtual IFormsConfigure& SetBorder(QWidget* form, TBorderStyle borderStyle) = 0;
};

class TFormsConfigure final : public IFormsConfigure {
public:
    static std::shared_ptr<IFormsConfigure> New();

    IFormsConfigure& ConfigureForm(QWidget* form, const IFontDefault& font, const QString& caption,
                                   int height, int width, TBorderStyle borderStyle) override;
    IFormsConfigure& ConfigureForm(QWidget* form, const TParamns& params) override;
    IFormsConfigure& ConfigureForm(QWidget* form, const QString& caption, int height, int width,
                                   TBorderStyle borderStyle) override;
    IFormsConfigure& SetBorder(QWidget* form, TBorderStyle borderStyle) override;

    // Centres the window on its screen now and each time it is shown.
    static void CenterOnDesktop(QWidget* form);
    static TBorderStyle BorderStyleOf(const QWidget* form);
};
