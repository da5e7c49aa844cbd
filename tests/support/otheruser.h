#pragma once
// Another user for a while, for the tests of files that belong to someone
// else: root only (ok() is false otherwise). The ids change in every thread
// of the process, as glibc's set*id calls do; the saved user id stays root,
// so going out of scope gives root back.
// - Effective: files are created, changed and given away as uid, with
//   groups (the first one the primary group).
// - Real: access(2) asks as uid, as for a user with that id; everything else
//   is still done as root.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace testenv
{
class OtherUser
{
public:
    enum Ids { Effective, Real };

    OtherUser(uid_t uid, std::vector<gid_t> groups, Ids ids) : ids(ids)
    {
        if (::geteuid() != 0 || groups.empty())
            return;
        if (ids == Real) {
            switched = ::setresgid(groups.front(), gid_t(-1), gid_t(-1)) == 0 &&
                       ::setresuid(uid, uid_t(-1), uid_t(-1)) == 0;
            return;
        }
        const int count = ::getgroups(0, nullptr);
        ownGroups.resize(size_t(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, ownGroups.data()) != count)
            return;
        switched = ::setgroups(groups.size(), groups.data()) == 0 &&
                   ::setresgid(gid_t(-1), groups.front(), gid_t(-1)) == 0 &&
                   ::setresuid(uid_t(-1), uid, uid_t(-1)) == 0;
    }

    ~OtherUser()
    {
        if (ids == Real) {
            (void)::setresuid(realUid, uid_t(-1), uid_t(-1));
            (void)::setresgid(realGid, gid_t(-1), gid_t(-1));
            return;
        }
        (void)::setresuid(uid_t(-1), 0, uid_t(-1));
        (void)::setresgid(gid_t(-1), effectiveGid, gid_t(-1));
        (void)::setgroups(ownGroups.size(), ownGroups.data());
    }

    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    bool ok() const { return switched; }

private:
    Ids ids;
    uid_t realUid = ::getuid();
    gid_t realGid = ::getgid();
    gid_t effectiveGid = ::getegid();
    bool switched = false;
    std::vector<gid_t> ownGroups;
};
} // namespace testenv
