/*
 * Words the message for the editor: an unreadable file comes first, then the count of unread
 * entries, and an empty string means nothing to tell.
 */
#include "LevelLayoutReport.h"

std::string LevelLayoutReport::summary() const {
    if (unreadable()) {
        return file + " cannot be read:\n" + problem +
               "\nThe items are placed at random; Save asks before it replaces the file.";
    }
    if (unreadKeys.empty())
        return "";
    const size_t n = unreadKeys.size();
    return file + ": " + std::to_string(n) + (n == 1 ? " entry" : " entries") +
           " could not be read (see the log).\nSave keeps " +
           (n == 1 ? "it as it is." : "them as they are.");
}
