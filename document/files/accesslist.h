#pragma once
// Who may read and write a file that replaces another: the older file's
// access ACL carried over to the new one. Internal to the whole-file writer.

#include <string>

#include <sys/stat.h>

// Gives the new file open on fd, which replaces the file at olderPath (whose
// status was older), the access the older file gave. fd's owner and group
// are already set, as far as this user could keep them.
// - Owner and group kept: the older access ACL as it is, so that named users
//   keep their entries and the group keeps its own rights, not the mask's.
// - Owner or group not kept: an ACL in which nobody gains or loses a right:
//   the old owner and the old group become named entries with the rights
//   they had, the new owner keeps the rights it had (its named entry, else
//   its groups' or other's), the new group gets its old named entry or the
//   old other rights, every named entry keeps its effective rights and the
//   mask is their union.
// Returns true when the older file's owner can no longer read or write the
// new file as it could the older one: the owner was not kept and the file
// system takes no ACL (or refused this one).
bool keepAccess(int fd, const std::string& olderPath, const struct stat& older);
