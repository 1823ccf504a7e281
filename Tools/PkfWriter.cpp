/*
 * Collects named files, gives each a place in one continuous data stream, and writes that stream
 * as part files plus an index. Adding a file checks its name and reserves its range; the contents
 * are written only by the final write, which builds the index first, then the parts, then saves
 * the index. In the index, a file's extension becomes a one-byte code at the end of its key, and
 * the sorted keys form a prefix tree whose leaves hold offset and size.
 */
#include "Tools/PkfWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace Tools {

namespace vfs = Zarn::VirtualFileSystem;

namespace {

// The order the engine's extension search relies on: a prefix first,
// otherwise the first differing byte compared as signed.
bool ExtensionLess(const std::string& a, const std::string& b)
{
  // Bytes from 0x80 up count as negative, so they sort before ASCII letters. "RE" comes before
  // "RES".
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i])
      return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
  return a.size() < b.size();
}

// Lowest byte first: 0x1234 in two bytes becomes 34 12.
void PutFixed(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Big-endian base 128, the high bit set on every byte but the last.
void PutBase128(std::vector<uint8_t>& out, uint64_t value)
{
  // Ten groups of 7 bits cover all 64. They are collected lowest first and written in reverse: 300
  // splits into 0x2C and 2 and comes out as 82 2C. The do loop makes 0 a single zero byte.
  uint8_t groups[10];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value);
  while (n > 1)
    out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

// A file's search key, with the extension replaced by its code, and the file's index in the list
// of added files.
struct SKey {
  std::string bytes;
  size_t file;
};

// Encodes sorted keys as nested, length-prefixed entries. It needs keys of which none is a prefix
// of another, as BuildIndex ensures; otherwise the comparisons would run past the end of a key.
// The keys and locations are held by reference and must outlive the builder.
class CTreeBuilder {
public:
  CTreeBuilder(const std::vector<SKey>& keys, uint16_t version,
               const std::vector<std::pair<uint64_t, uint64_t>>& locations)
      : m_keys(keys), m_version(version), m_locations(locations) {}

  // The child list of the keys [first, last), which share depth bytes.
  std::vector<uint8_t> List(size_t first, size_t last, size_t depth) const
  {
    std::vector<uint8_t> list;
    // Each run of keys with the same byte at this depth becomes one entry. An entry's body is
    // never empty, so the closing zero cannot be mistaken for a length. With no files at all the
    // list is just that zero.
    for (size_t i = first; i < last;) {
      size_t j = i + 1;
      while (j < last && m_keys[j].bytes[depth] == m_keys[i].bytes[depth])
        ++j;
      const std::vector<uint8_t> body = Entry(i, j, depth);
      PutBase128(list, body.size());
      list.insert(list.end(), body.begin(), body.end());
      i = j;
    }
    list.push_back(0);
    return list;
  }

private:
  std::vector<uint8_t> Entry(size_t first, size_t last, size_t depth) const
  {
    const std::string& key = m_keys[first].bytes;
    std::vector<uint8_t> body;
    // A single key needs no further branching: its remaining bytes become the label. The second
    // zero stands where a branch has its child list, which starts with a nonzero length, so a
    // reader can tell the two apart.
    if (last - first == 1) {
      body.insert(body.end(), key.begin() + depth, key.end());
      body.push_back(0); // end of label
      body.push_back(0); // a file
      PutLocation(body, m_locations[m_keys[first].file]);
      return body;
    }
    // Keys are sorted, so the first and the last bound the common prefix.
    const std::string& other = m_keys[last - 1].bytes;
    // The group shares at least the byte at this depth, so each recursion moves forward. For
    // "DATA\A" and "DATA\B" plus their codes, the label is "DATA\" and the children start at A and
    // B.
    size_t common = depth;
    while (key[common] == other[common])
      ++common;
    body.insert(body.end(), key.begin() + depth, key.begin() + common);
    body.push_back(0);
    const std::vector<uint8_t> children = List(first, last, common);
    body.insert(body.end(), children.begin(), children.end());
    return body;
  }

  // The 4-byte offset is enough for the oldest layout because Write limits that version to one
  // part. Sizes fit 4 bytes because AddEntry refuses larger files.
  void PutLocation(std::vector<uint8_t>& out, std::pair<uint64_t, uint64_t> location) const
  {
    if (m_version < vfs::kPkfVersionParts) {
      PutFixed(out, location.first, 4);
      PutFixed(out, location.second, 4);
    } else if (m_version <= vfs::kPkfVersionReserved) {
      PutFixed(out, location.first, 8);
      PutFixed(out, location.second, 4);
    } else {
      PutBase128(out, location.first);
      PutBase128(out, location.second);
    }
  }

  const std::vector<SKey>& m_keys;
  uint16_t m_version;
  const std::vector<std::pair<uint64_t, uint64_t>>& m_locations;
};

std::string PartName(const std::string& basePath, int part)
{
  // Two decimal digits, so part 7 ends in ".P07"; part must be from 0 to 99.
  const char digits[] = {'.', 'P', static_cast<char>('0' + part / 10), static_cast<char>('0' + part % 10), 0};
  return basePath + digits;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen can be stored and
// tested.
struct SFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, SFileCloser>;

} // namespace

PkfWriter::PkfWriter(uint16_t version) : m_version(version) {}

bool PkfWriter::AddFile(const std::string& name, std::vector<uint8_t> data, std::string& error)
{
  SFile file{};
  // Must be read before the move below empties the vector.
  file.size = data.size();
  file.data = std::move(data);
  return AddEntry(name, std::move(file), error);
}

bool PkfWriter::AddFileFromDisk(const std::string& name, const std::string& sourcePath, std::string& error)
{
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(sourcePath, ec);
  if (ec) {
    error = "cannot read " + sourcePath + ": " + ec.message();
    return false;
  }
  SFile file{};
  // The size is fixed now because the offset of the next file depends on it. WriteParts compares
  // it with what it actually reads.
  file.size = size;
  file.sourcePath = sourcePath;
  return AddEntry(name, std::move(file), error);
}

bool PkfWriter::SkipTo(uint64_t offset, std::string& error)
{
  // Skipping to the current end is allowed and changes nothing. A skip after the last file still
  // enlarges the data, and with it the last part.
  if (offset < m_dataSize) {
    error = "cannot skip backwards to offset " + std::to_string(offset);
    return false;
  }
  m_dataSize = offset;
  return true;
}

// All checks come before the data size and the file list change, so a refused file leaves the
// writer as it was. Duplicate names are not noticed until BuildIndex.
bool PkfWriter::AddEntry(const std::string& name, SFile file, std::string& error)
{
  const std::string what = "\"" + name + "\": ";
  if (name.empty()) {
    error = "empty file name";
    return false;
  }
  // A zero byte would end a label or extension early in the index.
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) {
      error = what + "control characters cannot be stored";
      return false;
    }
    file.mappedName += vfs::PkfMapChar(c);
  }
  const size_t dot = file.mappedName.rfind('.');
  file.hasExtension = dot != std::string::npos;
  if (file.hasExtension) {
    file.extension = file.mappedName.substr(dot + 1);
    if (file.extension.empty()) {
      error = what + "a name cannot end with a dot";
      return false;
    }
    if (file.extension.find('\\') != std::string::npos) {
      // The engine takes the text after the last dot as the extension.
      error = what + "a dot in a folder name needs a dot in the file name too";
      return false;
    }
  }
  // The key is the name up to the last dot plus one code byte: "AB.TXT" has its dot at 2 and needs
  // 3 bytes. Without an extension the whole name counts, plus the code.
  const size_t keyLength = file.hasExtension ? dot + 1 : file.mappedName.size() + 1;
  if (keyLength > static_cast<size_t>(vfs::kPkfMaxKey)) {
    error = what + "name too long";
    return false;
  }
  if (file.size > UINT32_MAX) {
    error = what + "files of 4 GiB or more cannot be stored";
    return false;
  }
  file.offset = m_dataSize;
  m_dataSize += file.size;
  m_files.push_back(std::move(file));
  return true;
}

// Returns an empty vector on failure, which Write relies on; a successful index holds at least the
// version.
std::vector<uint8_t> PkfWriter::BuildIndex(int partCount, std::string& error) const
{
  std::vector<std::string> extensions;
  for (const SFile& f : m_files)
    if (f.hasExtension)
      extensions.push_back(f.extension);
  std::sort(extensions.begin(), extensions.end(), ExtensionLess);
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  if (extensions.size() > static_cast<size_t>(vfs::kPkfMaxExtensions)) {
    error = "more than " + std::to_string(vfs::kPkfMaxExtensions) + " different extensions";
    return {};
  }
  // Codes are positions in the sorted table counted from 1, since 0 ends a label. Names without an
  // extension get the next free code: 4 when there are three extensions.
  std::map<std::string, int> codes;
  for (size_t i = 0; i < extensions.size(); ++i)
    codes[extensions[i]] = static_cast<int>(i) + 1;
  const char noExtensionCode = static_cast<char>(extensions.size() + 1);

  std::vector<SKey> keys;
  std::vector<std::pair<uint64_t, uint64_t>> locations;
  for (size_t i = 0; i < m_files.size(); ++i) {
    const SFile& f = m_files[i];
    std::string key = f.mappedName;
    if (f.hasExtension) {
      key.resize(key.rfind('.'));
      key += static_cast<char>(codes[f.extension]);
    } else {
      key += noExtensionCode;
    }
    keys.push_back({std::move(key), i});
    locations.emplace_back(f.offset, f.size);
  }
  // Sorting puts keys with equal beginnings side by side, as the tree builder needs.
  std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) { return a.bytes < b.bytes; });
  for (size_t i = 1; i < keys.size(); ++i) {
    const std::string& a = keys[i - 1].bytes;
    // Comparing neighbours is enough: if a key is a prefix of some later key, every key between
    // them begins with it too. Equal keys are caught as well, for example "a.txt" and "A.TXT" once
    // both are stored in upper case.
    if (keys[i].bytes.compare(0, a.size(), a) == 0) {
      error = "\"" + m_files[keys[i].file].mappedName + "\" cannot be told apart from \"" +
              m_files[keys[i - 1].file].mappedName + "\"";
      return {};
    }
  }

  std::vector<uint8_t> index;
  PutFixed(index, m_version, 2);
  // The tree's offset is known only after the extension table, so each layout reserves two bytes
  // for it and remembers where they are.
  size_t treeOffsetAt;
  if (m_version == vfs::kPkfVersion32) {
    treeOffsetAt = index.size();
    PutFixed(index, 0, 2);
  } else if (m_version == vfs::kPkfVersionParts) {
    PutFixed(index, static_cast<uint64_t>(partCount), 1);
    treeOffsetAt = index.size();
    PutFixed(index, 0, 2);
  } else {
    treeOffsetAt = index.size();
    PutFixed(index, 0, 2);
    PutFixed(index, m_reserved, 4);
    PutFixed(index, static_cast<uint64_t>(partCount), 1);
  }
  for (const std::string& ext : extensions) {
    index.insert(index.end(), ext.begin(), ext.end());
    index.push_back(0);
  }
  // Extensions are never empty, so an empty string can mark the end of the table.
  index.push_back(0);
  const size_t treeOffset = index.size();
  // The offset has to fit its two bytes. For the oldest layout with only "TXT" it is 2 + 2 + 4 + 1
  // = 9.
  if (treeOffset > 0xFFFF) {
    error = "the extension table is too large";
    return {};
  }
  index[treeOffsetAt] = static_cast<uint8_t>(treeOffset);
  index[treeOffsetAt + 1] = static_cast<uint8_t>(treeOffset >> 8);

  const std::vector<uint8_t> tree = CTreeBuilder(keys, m_version, locations).List(0, keys.size(), 0);
  index.insert(index.end(), tree.begin(), tree.end());
  return index;
}

bool PkfWriter::WriteParts(const std::string& basePath, int partCount, std::string& error) const
{
  std::vector<FilePtr> parts;
  // Mode "wb" empties existing parts right away, so a failure from here on can leave incomplete
  // part files behind.
  for (int i = 0; i < partCount; ++i) {
    const std::string name = PartName(basePath, i);
    parts.emplace_back(std::fopen(name.c_str(), "wb"));
    if (!parts.back()) {
      error = "cannot write " + name;
      return false;
    }
  }

  std::vector<uint8_t> loaded;
  for (const SFile& f : m_files) {
    const std::vector<uint8_t>* data = &f.data;
    // Files from disk are loaded one at a time into a reused buffer, so only the largest must fit
    // in memory.
    if (!f.sourcePath.empty()) {
      std::ifstream in(f.sourcePath, std::ios::binary);
      loaded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) {
        error = "cannot read " + f.sourcePath;
        return false;
      }
      if (loaded.size() != f.size) {
        error = f.sourcePath + " changed while packing";
        return false;
      }
      data = &loaded;
    }
    uint64_t at = f.offset;
    size_t done = 0;
    // Splits data that crosses a part boundary. In a package of several parts, 30 bytes starting
    // 10 before the end of part 0 are written as 10 bytes there and 20 at the start of part 1.
    while (done < data->size()) {
      const uint64_t part = partCount == 1 ? 0 : at / vfs::kPkfPartSize;
      const uint64_t inPart = partCount == 1 ? at : at % vfs::kPkfPartSize;
      const size_t length = static_cast<size_t>(
          std::min<uint64_t>(data->size() - done, partCount == 1 ? data->size() - done : vfs::kPkfPartSize - inPart));
      std::FILE* out = parts[part].get();
      if (fseeko(out, static_cast<off_t>(inPart), SEEK_SET) != 0 ||
          std::fwrite(data->data() + done, 1, length, out) != length) {
        error = "cannot write the data of " + basePath;
        return false;
      }
      done += length;
      at += length;
    }
  }
  // Buffered write errors may show only here, as the closer ignores the result of fclose.
  for (FilePtr& part : parts)
    if (std::fflush(part.get()) != 0) {
      error = "cannot write the data of " + basePath;
      return false;
    }
  parts.clear();

  // Every part but the last is exactly one part size; holes stay sparse.
  for (int i = 0; i < partCount; ++i) {
    const std::string name = PartName(basePath, i);
    // With 2.5 GiB of data, parts 0 and 1 get 1 GiB each and part 2 the remaining half. Sizing
    // also creates the hole left by a skip at the end.
    const uint64_t size = i + 1 < partCount ? vfs::kPkfPartSize : m_dataSize - uint64_t(i) * vfs::kPkfPartSize;
    std::error_code ec;
    std::filesystem::resize_file(name, size, ec);
    if (ec) {
      error = "cannot size " + name + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool PkfWriter::Write(const std::string& basePath, std::string& error) const
{
  // Rounds up, so one byte over a part size needs two parts. Empty data is handled apart, as the
  // division would give 0 parts.
  const int partCount = m_dataSize <= vfs::kPkfPartSize
                            ? 1
                            : static_cast<int>((m_dataSize + vfs::kPkfPartSize - 1) / vfs::kPkfPartSize);
  if (partCount > vfs::kPkfMaxParts) {
    error = "the data needs more than " + std::to_string(vfs::kPkfMaxParts) + " parts";
    return false;
  }
  if (partCount > 1 && m_version == vfs::kPkfVersion32) {
    error = "version 0x0100 packages have one part of at most 1 GiB";
    return false;
  }

  // Built before any file is opened, so name clashes and table limits are reported without
  // touching the disk.
  const std::vector<uint8_t> index = BuildIndex(partCount, error);
  if (index.empty())
    return false;
  if (!WriteParts(basePath, partCount, error))
    return false;

  // Saved last, so an index is written only when all its parts were completed.
  const std::string indexName = basePath + ".PK2";
  FilePtr out(std::fopen(indexName.c_str(), "wb"));
  if (!out || std::fwrite(index.data(), 1, index.size(), out.get()) != index.size() ||
      std::fflush(out.get()) != 0) {
    error = "cannot write " + indexName;
    return false;
  }
  return true;
}

} // namespace Tools
