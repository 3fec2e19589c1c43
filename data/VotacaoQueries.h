#pragma once

#include "core/db/DataSet.h"

// The election's event rows of `votacao` as the start form lists them.
namespace VotacaoQueries {

// "INICIADA" and "ENCERRADA" rows (DATA_HORA, SITUACAO) in the order they happened, on the
// record connection. Errors throw.
DataSet ReadEvents();

} // namespace VotacaoQueries
