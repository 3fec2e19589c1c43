// Reads a voter import file as the import does and prints how many voters it holds (or the
// refusal) and the most memory the process ever held, in kB: "voters=N peak=KB".
// Usage: VoterFileProbe FILE
#include "admin/import/VoterFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

long PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s ARQUIVO\n", argv[0]);
        return 2;
    }
    qsizetype voters = -1;
    try {
        voters = TVoterFile::Load(QString::fromLocal8Bit(argv[1])).Voters().size();
    } catch (const std::exception&) {
        voters = -1;
    }
    std::printf("voters=%lld peak=%ld\n", static_cast<long long>(voters), PeakKilobytes());
    return 0;
}
