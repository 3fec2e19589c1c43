#include "TrelvaneEntry.h"
#include "ui/EventGuard.h"

int main(int argc, char** argv) {
    TrelvaneEntry::PrepareToolkit();
    GuardedApplication app(argc, argv);
    return TrelvaneEntry::Run(QCoreApplication::applicationDirPath());
}
