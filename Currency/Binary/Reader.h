#pragma once
#include "Currency/Binary/Property.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;

namespace binary {

// Reads the wallet value encoding from chunks split anywhere and delivers
// every value into the targets as it goes, building no tree. Progress lives
// in typed stacks, so a chunk may end inside a number or a deflate stream.
// Each top-level object's bytes, without its "signature" field, are handed to
// the root target for the answer's digest.
class Reader {
public:
  explicit Reader(RootReviver& root);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  void Append(const char* bytes, size_t length) { m_input.append(bytes, length); }
  // False only when a finished value could not be handed to its parent.
  bool Parse();
  // Hands the covered bytes read so far to the digest and drops them.
  void Compact();
  void Reset();
  // 0 while no error; an error stops the reader until Reset.
  int Error() const { return m_error; }
  // The error of a value its target refused: more than its field keeps.
  static constexpr int kRefusedByTarget = 22;

  // Counts and lengths above these are refused before anything is sized by
  // them: they are read before the signature is checked.
  static constexpr double kMaxCount = 1000000;
  static constexpr double kMaxLength = 16 * 1024 * 1024;
  // Values open at once; no answer nests anywhere near as deep.
  static constexpr size_t kMaxDepth = 64;

  // Bytes the reader holds in its buffers and stacks.
  size_t HeldBytes() const;

private:
  enum Kind : uint8_t { kObject, kName, kNumber, kValue, kSignedNumber, kData, kArray, kCompression };
  enum Mode : uint8_t { kModeUnknown, kModePlain, kModeDeflate };

  struct SEntry {
    Kind kind;
    size_t index;
  };
  struct SObjectEntry {
    int count = -1;
    int next = 0;
    Reviver* reviver = nullptr;
  };
  struct SNumberEntry {
    double value = 0;
    bool noDigit = true;
  };
  struct SValueEntry {
    Property* property;
  };
  struct SSignedEntry {
    NumberProperty* target;
    bool plus;
  };
  struct SDataEntry {
    BufferProperty* target;
    int64_t expected = -1;
    bool lineFeedSeen = false;
    Mode mode = kModeUnknown;
    int64_t stored = 0;
  };
  struct SArrayEntry {
    ArrayProperty* target;
    int64_t count = -1;
    int64_t next = 0;
  };
  struct SCompressionEntry {
    Mode mode = kModeUnknown;
    int64_t stored = 0;
  };
  // What a finished entry hands to its parent.
  struct SFinished {
    Kind kind;
    std::string name;
    double number = 0;
    Mode mode = kModeUnknown;
    int64_t stored = 0;
  };

  template <typename Entry>
  void Push(Kind kind, std::vector<Entry>& list, Entry entry);
  void PushNumber(int emptyError);
  SFinished Pop();

  bool Step();
  bool StepObject(size_t index);
  bool StepName(size_t index);
  bool StepNumber(size_t index);
  bool StepValue(size_t index);
  bool StepData(size_t index);
  bool MoveData(size_t index);
  bool StepArray(size_t index);

  bool HandOver(SFinished& finished);
  bool HandToObject(size_t index, SFinished& finished);
  bool HandToData(size_t index, const SFinished& finished);
  bool HandToCompression(size_t index, const SFinished& finished);
  void CompleteObject(Reviver& reviver, bool topLevel);

  bool Peek(char& byte) const;
  bool Fail(int error);
  void HandDigestUpTo(size_t end);
  void EndInflate();

  std::vector<SEntry> m_stack;
  std::string m_input;
  std::vector<SObjectEntry> m_objects;
  std::vector<std::string> m_names;
  std::vector<SNumberEntry> m_numbers;
  std::vector<SValueEntry> m_values;
  std::vector<SSignedEntry> m_signedNumbers;
  std::vector<SDataEntry> m_data;
  std::vector<SArrayEntry> m_arrays;
  std::vector<SCompressionEntry> m_compressions;
  std::unique_ptr<z_stream_s> m_inflater;
  bool m_inflating = false;
  BufferToString m_textAdapter;
  RootReviver* m_root;
  int m_error = 0;
  int m_numberContext;
  size_t m_pos = 0;
  size_t m_digestPos = 0;
  size_t m_mark = 0;
  bool m_capture = false;
  bool m_completed = false;
};

} // namespace binary
