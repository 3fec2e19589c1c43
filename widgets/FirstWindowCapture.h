#pragma once

class QApplication;

// When the environment variable QUORVIX_CAPTURA_JANELA names a PNG file, the program saves the
// first window it shows into that file and ends at once, with exit code 0 when the picture was
// saved. The package check uses it to see each installed program reach its first window,
// headless; nothing happens without the variable.
namespace FirstWindowCapture {

void ArmFromEnvironment(QApplication& application);

} // namespace FirstWindowCapture
