#include "accesslist.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{

using Rights = unsigned; // read 4, write 2, execute 1, as in the mode bits
constexpr Rights ReadWrite = 6;

struct FreeAcl {
    void operator()(acl_t acl) const { acl_free(acl); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, FreeAcl>;

// An access ACL as plain values.
struct AccessList {
    Rights owner = 0, group = 0, other = 0;
    bool masked = false;
    Rights mask = 7;
    std::map<uid_t, Rights> users;
    std::map<gid_t, Rights> groups;

    // What an entry of the group class grants.
    Rights effective(Rights rights) const { return masked ? rights & mask : rights; }
};

Rights rightsOf(acl_entry_t entry)
{
    acl_permset_t set;
    if (acl_get_permset(entry, &set) != 0)
        return 0;
    return (acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) |
           (acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

bool readList(acl_t acl, AccessList& list)
{
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0)
            return false;
        const Rights rights = rightsOf(entry);
        switch (tag) {
        case ACL_USER_OBJ:
            list.owner = rights;
            break;
        case ACL_GROUP_OBJ:
            list.group = rights;
            break;
        case ACL_OTHER:
            list.other = rights;
            break;
        case ACL_MASK:
            list.masked = true;
            list.mask = rights;
            break;
        case ACL_USER:
        case ACL_GROUP: {
            void* qualifier = acl_get_qualifier(entry);
            if (!qualifier)
                return false;
            if (tag == ACL_USER)
                list.users[*static_cast<uid_t*>(qualifier)] = rights;
            else
                list.groups[*static_cast<gid_t*>(qualifier)] = rights;
            acl_free(qualifier);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool addEntry(acl_t& acl, acl_tag_t tag, const void* qualifier, Rights rights)
{
    acl_entry_t entry;
    acl_permset_t set;
    if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
        (qualifier && acl_set_qualifier(entry, qualifier) != 0) ||
        acl_get_permset(entry, &set) != 0 || acl_clear_perms(set) != 0)
        return false;
    if (((rights & 4) && acl_add_perm(set, ACL_READ) != 0) ||
        ((rights & 2) && acl_add_perm(set, ACL_WRITE) != 0) ||
        ((rights & 1) && acl_add_perm(set, ACL_EXECUTE) != 0))
        return false;
    return acl_set_permset(entry, set) == 0;
}

Acl makeAcl(const AccessList& list)
{
    acl_t acl = acl_init(int(4 + list.users.size() + list.groups.size()));
    if (!acl)
        return nullptr;
    bool ok = addEntry(acl, ACL_USER_OBJ, nullptr, list.owner) &&
              addEntry(acl, ACL_GROUP_OBJ, nullptr, list.group) &&
              addEntry(acl, ACL_OTHER, nullptr, list.other);
    for (const auto& [uid, rights] : list.users)
        ok = ok && addEntry(acl, ACL_USER, &uid, rights);
    for (const auto& [gid, rights] : list.groups)
        ok = ok && addEntry(acl, ACL_GROUP, &gid, rights);
    if (list.masked)
        ok = ok && addEntry(acl, ACL_MASK, nullptr, list.mask);
    // Taken only now: acl_create_entry may move the list.
    Acl owned(acl);
    return ok && acl_valid(acl) == 0 ? std::move(owned) : nullptr;
}

// The effective group and the supplementary groups of this process.
std::vector<gid_t> ownGroups()
{
    std::vector<gid_t> groups{::getegid()};
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> more(size_t(count), 0);
        if (::getgroups(count, more.data()) == count)
            groups.insert(groups.end(), more.begin(), more.end());
    }
    return groups;
}

// What the older file granted this process, by the access check of POSIX
// ACLs: its named entry, else the union of the group entries it matches, else
// other. Only asked when it was not the owner.
Rights rightsOfThisUser(const AccessList& old, const struct stat& older)
{
    if (const auto named = old.users.find(::geteuid()); named != old.users.end())
        return old.effective(named->second);
    bool matched = false;
    Rights rights = 0;
    for (const gid_t gid : ownGroups()) {
        if (gid == older.st_gid) {
            matched = true;
            rights |= old.effective(old.group);
        }
        if (const auto entry = old.groups.find(gid); entry != old.groups.end()) {
            matched = true;
            rights |= old.effective(entry->second);
        }
    }
    return matched ? rights : old.other;
}

// The older list for a file now owned by now.st_uid and now.st_gid.
AccessList carriedOver(const AccessList& old, const struct stat& older, const struct stat& now)
{
    AccessList list;
    list.other = old.other;
    for (const auto& [uid, rights] : old.users)
        if (uid != now.st_uid)
            list.users[uid] = old.effective(rights);
    for (const auto& [gid, rights] : old.groups)
        if (gid != now.st_gid)
            list.groups[gid] = old.effective(rights);

    if (now.st_uid == older.st_uid) {
        list.owner = old.owner;
    } else {
        list.users[older.st_uid] = old.owner;
        list.owner = rightsOfThisUser(old, older);
    }
    if (now.st_gid == older.st_gid) {
        list.group = old.effective(old.group);
    } else {
        list.groups[older.st_gid] |= old.effective(old.group);
        const auto named = old.groups.find(now.st_gid);
        list.group = named != old.groups.end() ? old.effective(named->second) : old.other;
    }
    list.masked = !list.users.empty() || !list.groups.empty();
    list.mask = list.group;
    for (const auto& entry : list.users)
        list.mask |= entry.second;
    for (const auto& entry : list.groups)
        list.mask |= entry.second;
    return list;
}

// Whether user uid belongs to group gid, as far as the user database says.
bool isMember(uid_t uid, gid_t gid)
{
    passwd entry{}, *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    if (found->pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(size_t(count), 0);
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(size_t(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Without an ACL only the mode bits tell: the old owner now reads and writes
// as a member of the new group or as other.
bool ownerLockedOut(int fd, const struct stat& older)
{
    struct stat now {
    };
    if (::fstat(fd, &now) != 0 || now.st_uid == older.st_uid)
        return false;
    const Rights had = (older.st_mode >> 6) & ReadWrite;
    const Rights has = isMember(older.st_uid, now.st_gid) ? (now.st_mode >> 3) & ReadWrite
                                                          : now.st_mode & ReadWrite;
    return (had & ~has) != 0;
}

} // namespace

bool keepAccess(int fd, const std::string& olderPath, const struct stat& older)
{
    struct stat now {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    const Acl old(acl_get_file(olderPath.c_str(), ACL_TYPE_ACCESS));
    if (!old) // a file system without ACLs
        return ownerLockedOut(fd, older);
    if (now.st_uid == older.st_uid && now.st_gid == older.st_gid) {
        // Set even when it says no more than the mode: a default ACL of the
        // folder must not open the new file to more users.
        (void)acl_set_fd(fd, old.get());
        return false;
    }
    AccessList list;
    if (!readList(old.get(), list))
        return ownerLockedOut(fd, older);
    const Acl carried = makeAcl(carriedOver(list, older, now));
    if (!carried || acl_set_fd(fd, carried.get()) != 0)
        return ownerLockedOut(fd, older);
    return false;
}
