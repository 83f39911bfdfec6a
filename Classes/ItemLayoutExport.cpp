/*
 * Turns item entries into property-list text and puts that text on disk. A new layout comes whole
 * from documentText. One that was read goes through editedText, where a Changes object makes the
 * same edits twice, in the parsed tree and in the raw text, and the edited text is accepted only
 * when it parses back to that tree. The two public write functions pass the catalogue name through
 * targetPath, then hand the text to the engine's file writer, whose result reaches the caller's
 * callback.
 */
#include "ItemLayoutExport.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/XmlOutline.h"
#include "engine/io/XmlText.h"
#include "Item.h"

namespace {

namespace fs = std::filesystem;

// Opens the plist, the root dict and the objects dict, which kClosing ends in reverse order, so
// the two strings must change together. There is no line break at the end because each entry
// starts with one.
const char* const kPrologue =
    "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version = \"1.0\">\n<dict>\n<key>objects</key>\n<dict>";

const char* const kClosing = "\n</dict></dict></plist>";

std::string escaped(const std::string& text) {
    std::string out;
    engine::XmlText::appendEscaped(text, out);
    return out;
}

// `value` with exactly `decimals` digits after a point, whatever locale is in force.
std::string fixedReal(double value, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and the 6
    // decimals that callers here ask for at most, that is 317 characters.
    char buffer[400];
    const auto [end, error] =
        engine::FloatText::writeFixed(buffer, buffer + sizeof buffer, value, decimals);
    // A failed conversion gives a plain 0, so that the element around it still holds a number.
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// True when `path` is `root` or lies below it.
bool isInside(const fs::path& path, const fs::path& root) {
    // Compares path components, not characters: against the root /a/res, the path /a/res2/x gives
    // ../res2/x and is outside, although the strings start alike. An empty result means that no
    // relative path exists, as between an absolute and a relative one. Links are not followed
    // here, and the root itself gives "." and counts as inside.
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// The values the editor changes, in the order a new layout writes them.
struct Field {
    const char* key;
    int decimals;
    // A pointer to member, so that writing, comparing and reading back can all loop over kFields
    // instead of naming the four values again.
    float ItemLayoutExport::Entry::*value;
};
const Field kFields[] = {{"X", 2, &ItemLayoutExport::Entry::x},
                         {"Y", 2, &ItemLayoutExport::Entry::y},
                         {"Scale", 4, &ItemLayoutExport::Entry::scale},
                         {"Angle", 4, &ItemLayoutExport::Entry::angle}};

std::string realElement(const ItemLayoutExport::Entry& entry, const Field& field) {
    return "<real>" + fixedReal(entry.*field.value, field.decimals) + "</real>";
}

// What a reader gives for realElement's text.
double readBack(const ItemLayoutExport::Entry& entry, const Field& field) {
    // Goes through the written text on purpose. The expected tree is compared with the reread
    // file, so it must hold the rounded number: an X of 12.346 is written as 12.35 and has to be
    // 12.35 in the tree too.
    const std::string text = fixedReal(entry.*field.value, field.decimals);
    double value = 0;
    engine::FloatText::parse(text.data(), text.data() + text.size(), value);
    return value;
}

// One entry of a <dict> element in a text: its decoded key and its value's element.
struct DictEntry {
    std::string key;
    // Both pointers lead into the children of the outline the entry was made from, so that outline
    // must outlive the entries.
    const engine::XmlOutline::Element* keyElement;
    const engine::XmlOutline::Element* value;
};

// The entries of `dict` in text order, duplicates included; nullopt when it is not a <dict>
// of <key> and value pairs, or a key holds markup.
std::optional<std::vector<DictEntry>> entriesOf(std::string_view text,
                                                const engine::XmlOutline::Element& dict) {
    const auto& children = dict.children;
    // Children must alternate between key and value, so an odd count already shows that the pairs
    // cannot be matched up.
    if (dict.name != "dict" || children.size() % 2 != 0)
        return std::nullopt;
    std::vector<DictEntry> entries;
    for (size_t i = 0; i < children.size(); i += 2) {
        const engine::XmlOutline::Element& key = children[i];
        // The key's raw text is decoded before use, so that an escaped name such as a&amp;b
        // matches the item key a&b. A '<' in it means a comment, a CDATA section or an element,
        // and the whole dictionary is then given up.
        const std::string_view raw =
            text.substr(key.contentBegin, key.contentEnd - key.contentBegin);
        std::string decoded, problem;
        if (key.name != "key" || raw.find('<') != std::string_view::npos ||
            !engine::XmlText::appendDecoded(raw, decoded, problem)) {
            return std::nullopt;
        }
        entries.push_back({std::move(decoded), &key, &children[i + 1]});
    }
    return entries;
}

// The entry under `key` that a reader keeps (the last), or null.
const DictEntry* lastEntry(const std::vector<DictEntry>& entries, std::string_view key) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->key == key)
            return &*it;
    }
    return nullptr;
}

// The four characters XML counts as white space, independent of the locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// What the editor changed: each item as loaded and as it is now.
class ItemLayoutExport::Changes {
public:
    // The maps hold pointers into the two vectors, which must outlive this object and not be
    // resized meanwhile. For a repeated key, emplace keeps the first entry.
    Changes(const std::vector<Entry>& loaded, const std::vector<Entry>& entries) {
        for (const Entry& entry : loaded)
            loaded_.emplace(entry.key, &entry);
        for (const Entry& entry : entries)
            now_.emplace(entry.key, &entry);
    }

    // The item under `key` now, or null when it was deleted or never loaded.
    const Entry* now(std::string_view key) const {
        const auto it = now_.find(key);
        return it == now_.end() ? nullptr : it->second;
    }
    // Only a loaded item can count as deleted. A key in the file that was never loaded is
    // therefore left alone.
    bool deleted(std::string_view key) const { return loaded_.contains(key) && !now(key); }
    // The fields of `key`'s item that differ from what was loaded.
    std::vector<const Field*> changedFields(std::string_view key) const {
        std::vector<const Field*> changed;
        const auto was = loaded_.find(key);
        const Entry* is = now(key);
        if (was == loaded_.end() || !is)
            return changed;
        for (const Field& field : kFields) {
            // The comparison is exact: a value nobody touched is equal and keeps its old text,
            // while a difference smaller than the written decimals still counts as a change.
            if (was->second->*field.value != is->*field.value)
                changed.push_back(&field);
        }
        return changed;
    }

    // The tree `tree` with the changes made.
    engine::Value appliedTo(const engine::Value& tree) const {
        // Works on copies, so the caller's tree stays as it was read. Keys of the root other than
        // "objects" are carried over.
        engine::ValueDict root = tree.asDictionary();
        engine::ValueDict objects;
        for (const auto& [key, value] : tree["objects"].asDictionary()) {
            if (deleted(key.view()))
                continue;
            // The entry is stored first and then edited through the returned reference; one that
            // is not a dictionary stays as it is.
            engine::Value& kept = objects.set(key.view(), value);
            if (!kept.isDictionary())
                continue;
            engine::ValueDict fields = kept.asDictionary();
            for (const Field* field : changedFields(key.view()))
                fields.set(field->key, readBack(*now(key.view()), *field));
            kept = engine::Value(std::move(fields));
        }
        root.set("objects", engine::Value(std::move(objects)));
        return engine::Value(std::move(root));
    }

    // `text` with the changes made and every other byte kept; nullopt, with `why` set, when
    // its structure is not one this can follow.
    std::optional<std::string> madeIn(std::string_view text, std::string& why) const {
        const std::optional<engine::XmlOutline::Element> outline =
            engine::XmlOutline::read(text, &why);
        if (!outline)
            return std::nullopt;
        // The root dict may stand bare or as the single child of a plist element; from here on
        // both are handled alike.
        const engine::XmlOutline::Element* top = &*outline;
        if (top->name == "plist" && top->children.size() == 1)
            top = &top->children.front();
        const auto fail = [&why](const char* what) {
            why = what;
            return std::nullopt;
        };
        const std::optional<std::vector<DictEntry>> topEntries = entriesOf(text, *top);
        const DictEntry* objects = topEntries ? lastEntry(*topEntries, "objects") : nullptr;
        const std::optional<std::vector<DictEntry>> items =
            objects ? entriesOf(text, *objects->value) : std::nullopt;
        if (!items)
            return fail("the \"objects\" dictionary cannot be followed in the text");
        struct Replacement {
            size_t begin, end;
            std::string text;
        };
        std::vector<Replacement> replacements;
        size_t itemsFound = 0;
        for (const DictEntry& item : *items) {
            // Each duplicate of a deleted key is taken out, since a reader would otherwise fall
            // back on one that remained.
            if (deleted(item.key)) {
                // With the blank space before it, so that the lines around it close up.
                size_t begin = item.keyElement->begin;
                while (begin > 0 && isSpace(text[begin - 1]))
                    --begin;
                replacements.push_back({begin, item.value->end, ""});
                continue;
            }
            // Passes over entries that were never loaded and earlier duplicates, whose values a
            // reader drops in favour of the last. The address comparison tells duplicates apart,
            // as their keys are equal.
            if (!now(item.key) || lastEntry(*items, item.key) != &item)
                continue;
            ++itemsFound;
            const std::vector<const Field*> changed = changedFields(item.key);
            if (changed.empty())
                continue;
            const std::optional<std::vector<DictEntry>> fields = entriesOf(text, *item.value);
            if (!fields)
                return fail("an item's entry cannot be followed in the text");
            for (const Field* field : changed) {
                const DictEntry* at = lastEntry(*fields, field->key);
                if (!at)
                    return fail("an item's value cannot be found in the text");
                // The whole value element is replaced, tags included, so a number stored under
                // another tag, such as integer, becomes a real.
                replacements.push_back(
                    {at->value->begin, at->value->end, realElement(*now(item.key), *field)});
            }
        }
        // Each current item is counted once, at its last entry, so a lower count means that some
        // item has no entry in the text.
        if (itemsFound != now_.size())
            return fail("an item is not in the text");
        // Changes to one item are gathered in kFields order, but the file may hold Scale before X.
        // The copying below only moves forward and needs the ranges in text order.
        std::sort(replacements.begin(), replacements.end(),
                  [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
        std::string edited;
        edited.reserve(text.size());
        size_t copied = 0;
        // `copied` is the end of the source text already dealt with. For a replacement of bytes 40
        // to 52, bytes 0 to 39 are copied, the new text is added and copying resumes at 52. A
        // deletion adds an empty text.
        for (const Replacement& replacement : replacements) {
            edited.append(text, copied, replacement.begin - copied);
            edited += replacement.text;
            copied = replacement.end;
        }
        edited.append(text, copied);
        return edited;
    }

private:
    // std::less<> lets the maps be searched with a string_view without building a string for each
    // lookup.
    std::map<std::string, const Entry*, std::less<>> loaded_;
    std::map<std::string, const Entry*, std::less<>> now_;
};

// The position is read from the sprite, but scale and angle come from the item's own fields, so a
// caller that changes only the sprite's scale or rotation does not change what is saved.
ItemLayoutExport::Entry ItemLayoutExport::entryFor(const Item& item) {
    return Entry{item.frameName,   item.itemName,  item.positionX(),
                 item.positionY(), item.itemScale, item.itemAngle};
}

std::string ItemLayoutExport::documentText(const std::vector<Entry>& entries) {
    std::string text = kPrologue;
    for (const Entry& entry : entries) {
        text += "\n<key>" + escaped(entry.key) + "</key><dict><key>ItemName</key><string>" +
                escaped(entry.name) + "</string><key>Item Code</key><string>XYZ</string>";
        // The table supplies order and decimals: an X of 12.5 becomes
        // <key>X</key><real>12.50</real>, and a Scale of 0.5 is written as 0.5000.
        for (const Field& field : kFields) {
            text += "<key>" + std::string(field.key) + "</key>" + realElement(entry, field);
        }
        text += "</dict>";
    }
    text += kClosing;
    return text;
}

std::optional<std::string> ItemLayoutExport::editedText(const LevelLayoutReport& layout,
                                                        const std::vector<Entry>& loaded,
                                                        const std::vector<Entry>& entries,
                                                        std::string* problem) {
    const Changes changes(loaded, entries);
    // Computed before the text is touched, this tree serves both as the check on the edited text
    // and as the source for the rewrite below.
    const engine::Value expected = changes.appliedTo(layout.tree);
    std::string why;
    if (std::optional<std::string> text = changes.madeIn(layout.text, why)) {
        // Parsing the result again catches an edit that landed in the wrong place or broke the
        // markup. Such a text is dropped in favour of the rewrite, and `why` goes into the log.
        const engine::PlistResult reread = engine::PlistReader::parse(*text, layout.file);
        if (reread.ok() && reread.value == expected)
            return text;
        why = reread.ok() ? "the changed text reads differently" : reread.error;
    }
    engine::Log::write("LevelEditor: " + layout.file +
                       ": the changes cannot be made in its text (" + why +
                       "); it is written anew with every key and value it holds");
    std::string error;
    // This keeps the data but not the file's own spacing or comments, which the tree does not
    // hold.
    std::optional<std::string> whole = engine::PlistWriter::write(expected, &error);
    if (!whole && problem)
        *problem = "the layout cannot be written as a property list (" + error + ")";
    return whole;
}

// Unlike documentText, this puts the key and name in unescaped.
std::string ItemLayoutExport::logLine(const Entry& entry) {
    return "<key>" + entry.key + "</key><dict><key>ItemName</key><string>" + entry.name +
           "</string><key>Item Code</key><string>XYZ</string><key>X</key><real> " +
           fixedReal(entry.x, 6) + "</real><key>Y</key><real>" + fixedReal(entry.y, 6) +
           "</real><key>Scale</key><real>" + fixedReal(entry.scale, 6) + "</real></dict>";
}

std::string ItemLayoutExport::targetPath(const std::string& layoutFile, std::string* problem) {
    // Gives `problem` a place to point to when the caller passes null, so that refuse can write to
    // it without a test.
    std::string unused;
    if (!problem)
        problem = &unused;
    const auto refuse = [&](const char* reason) {
        *problem = std::string("refused: ") + reason;
        return std::string();
    };
    if (layoutFile.empty())
        return refuse("it is empty");
    // A std::string can hold a NUL, but system calls stop at it, so the file opened would not be
    // the one checked.
    if (layoutFile.find('\0') != std::string::npos)
        return refuse("it holds a NUL byte");
    const fs::path name(layoutFile);
    if (name.is_absolute())
        return refuse("it is an absolute path, and layouts stay in the resource folder");
    const fs::path root(engine::FileUtils::instance().resourceRoot());
    // Folding the ".." parts first lets isInside judge by the leading component: "a/../b.plist"
    // becomes "b.plist" in the root and passes, while "../b.plist" is refused.
    const fs::path target = (root / name).lexically_normal();
    if (!isInside(target, root))
        return refuse("it leads out of the resource folder");
    if (target == root || !target.has_filename())
        return refuse("it names a folder, not a file");
    // A linked folder on the way must not lead elsewhere either.
    std::error_code error;
    // Resolves links in the part of the path that exists and accepts missing folders after it. The
    // result is compared with the root as resourceRoot gives it, so that root has to be a resolved
    // path itself for the test to pass.
    const fs::path folder = fs::weakly_canonical(target.parent_path(), error);
    if (error || !isInside(folder, root)) {
        return refuse("its folder lies outside the resource folder");
    }
    // Nor the file itself: a link is followed, as long as it stays in the folder.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path linked = fs::weakly_canonical(target, error);
        if (error || !isInside(linked, root))
            return refuse("it is a symbolic link that leads out of the resource folder");
        // With the resolved path, the writer's rename replaces the file behind the link and the
        // link itself stays.
        return linked.string();
    }
    return target.string();
}

void ItemLayoutExport::write(const std::string& layoutFile, std::string text, Written written) {
    std::string problem;
    const std::string path = targetPath(layoutFile, &problem);
    if (path.empty()) {
        written(false, problem);
        return;
    }
    writeToPath(path, std::move(text), std::move(written));
}

void ItemLayoutExport::keepAsideAndWrite(const std::string& layoutFile, std::string text,
                                         Written written) {
    std::string problem;
    const std::string path = targetPath(layoutFile, &problem);
    if (path.empty()) {
        written(false, problem);
        return;
    }
    std::error_code error;
    // With nothing at the path there is nothing to keep, so this becomes a plain write.
    if (!fs::exists(fs::symlink_status(path, error))) {
        writeToPath(path, std::move(text), std::move(written));
        return;
    }
    // The old file is held in memory as a whole, so one that cannot be read within kMaxFileBytes
    // stops the save and stays where it is.
    std::optional<std::string> old =
        engine::FileUtils::readFileAtPath(path, engine::FileUtils::kMaxFileBytes, &problem);
    if (!old) {
        written(false, path + ": cannot be kept aside (" + problem + ")");
        return;
    }
    std::string aside = path + ".unreadable";
    // Looks for the first free name, so that copies kept earlier are not overwritten:
    // x.plist.unreadable, then x.plist.unreadable-2, then -3.
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = path + ".unreadable-" + std::to_string(n);
    // The layout is written from the callback of this first write, so a failed copy leaves the old
    // layout in place. The lambda owns the strings because the locals may be gone by then, and it
    // is mutable so that text and callback can be moved on.
    engine::FileWriter::instance().write(
        aside, std::move(*old),
        [path, aside, text = std::move(text),
         written = std::move(written)](const engine::FileWriter::Result& result) mutable {
            if (!result.ok) {
                written(false, "cannot keep the unreadable layout aside: " + result.error);
                return;
            }
            engine::Log::write("LevelEditor: kept the unreadable layout " + path + " as " + aside);
            writeToPath(path, std::move(text), std::move(written));
        });
}

void ItemLayoutExport::writeToPath(const std::string& path, std::string text, Written written) {
    // A save killed before its rename left its temporary file beside the layout; the layout
    // itself is whole.
    if (const size_t removed = engine::FileUtils::removeLeftoverTemporaries(path)) {
        engine::Log::write("LevelEditor: removed " + std::to_string(removed) +
                           " temporary file(s) an interrupted save left beside " + path);
    }
    engine::FileWriter::instance().write(
        path, std::move(text),
        [written = std::move(written)](const engine::FileWriter::Result& result) {
            written(result.ok, result.error);
        });
}
