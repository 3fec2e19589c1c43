/*
 * Creates the IPCUtils implementation, whose architecture text comes from MachineInfo.
 */
#include "core/process/PCUtils.h"

#include "core/platform/MachineInfo.h"

std::shared_ptr<IPCUtils> TPCUtils::New() {
    return std::make_shared<TPCUtils>();
}

QString TPCUtils::GetArchitecture() const {
    return MachineInfo::ArchitectureText();
}
