#pragma once

#include <QString>
#include <memory>

class IPCUtils {
public:
    virtual ~IPCUtils() = default;
    virtual QString GetArchitecture() const = 0;
};

// Facts about the computer, as the about window shows them.
class TPCUtils final : public IPCUtils {
public:
    static std::shared_ptr<IPCUtils> New();
    // "64 bits (x64)" on x86-64; the real processor in the same form elsewhere.
    QString GetArchitecture() const override;
};
