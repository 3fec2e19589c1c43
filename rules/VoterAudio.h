#pragma once

#include <QtGlobal>

// The release station's request that the booth speak to one voter (a pupil who sees little):
// rows of "liberacao_audio", one per voter released with audio. The table is made by the first
// request on databases older than it. Database errors reach the caller.
namespace VoterAudio {

// Written before the release itself, so the booth that finds the voter finds the request too;
// a release without audio removes an earlier request.
void Request(qint32 voterId, bool audio);
// False as well when no request was ever made on this database.
bool IsRequested(qint32 voterId);
// The voter has voted: the request is of no more use and is not kept.
void Forget(qint32 voterId);
// For a statement of the caller's: ", (...) as NAME", the count of requests for the voter bound
// as `:parameter`. Preparing it fails where the table is missing.
QString RequestCount(const QString& parameter, const QString& name);

} // namespace VoterAudio
