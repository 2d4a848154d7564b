// The sounds one owner uses (a character, a menu, the message window): a list file of ids
// loaded into one cache for as long as the set lives.
#pragma once

#include <string>
#include <vector>

class TSoundCache;

class TSoundSet {
public:
    // An empty path, or a missing or unreadable file, makes an empty set.
    TSoundSet(TSoundCache* cache, const std::string& listPath);
    TSoundSet(const TSoundSet& other);
    TSoundSet& operator=(const TSoundSet&) = delete;
    virtual ~TSoundSet();

    TSoundCache* GetCache() const { return cache_; }
    const std::vector<unsigned>& GetIds() const { return ids_; }

private:
    std::vector<unsigned> ids_;
    TSoundCache* cache_;
};
