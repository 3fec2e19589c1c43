#pragma once

class TQueryComponent;

// The school's row as windows outside its registration form read it.
namespace InstituicaoQueries {

// Opens the school (NOME, TITULO) into `query` on the form connection. Errors throw.
void Open(TQueryComponent& query);

} // namespace InstituicaoQueries
