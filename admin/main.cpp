#include "QuorvixEntry.h"
#include "ui/EventGuard.h"

int main(int argc, char** argv) {
    QuorvixEntry::PrepareToolkit();
    GuardedApplication app(argc, argv);
    return QuorvixEntry::Run(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}
