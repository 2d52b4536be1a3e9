// Loads layout files (.csb, JSON; docs/formats.md, "Layouts") into node trees and into timelines.
// A file is parsed once and kept by its full path; every later node tree or timeline of it is
// built from memory. The root of each tree is a LayoutRoot marked with the file, which is how a
// timeline of the same file finds it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class ActionTimeline;
class Node;
struct LayoutData;

class LayoutLoader {
public:
    // The file's node tree (autoreleased root), or null and one error line naming the file and
    // the place. Pictures it names go through the texture cache: a missing one gives an empty
    // sprite and the cache's log line, not an error.
    static Node* createNode(const std::string& file);
    // The same from text in memory (tests, fuzzing); name stands for the file in log lines and
    // marks the root. Not cached.
    static Node* createNodeFromText(const std::string& text, const std::string& name);

    // A new timeline of the file each call (several may run on one root), or null and one error
    // line. It plays nothing until asked.
    static ActionTimeline* createTimeline(const std::string& file);
    static ActionTimeline* createTimelineFromText(const std::string& text, const std::string& name);

    // Forgets every parsed file (the next load reads the disk again).
    static void purgeCache();
    static size_t cachedFileCount();

private:
    // The parsed file from the cache or the disk; null after logging why.
    static std::shared_ptr<const LayoutData> load(const std::string& file);
    static std::shared_ptr<const LayoutData> parseText(const std::string& text,
                                                       const std::string& name);
    static Node* build(const LayoutData& data);
};

} // namespace engine
