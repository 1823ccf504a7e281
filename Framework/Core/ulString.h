#pragma once
#include <cstdint>

namespace Ulmara {

// The framework's heap string. Single-byte characters; the case operations know
// only ASCII letters. The buffer comes from malloc/realloc, never shrinks, and
// its size is always a multiple of 32 greater than the length.
class CString {
public:
  // SubString's count meaning "up to the end".
  static constexpr int64_t kToEnd = INT32_MIN;

  CString();
  CString(const char* text); // null is stored as "(null)"
  CString(const CString& other); // keeps the source's capacity; pieces are not copied
  explicit CString(int value);
  ~CString();

  CString& operator=(const CString& other); // pieces stay as they were
  CString& operator=(const char* text);
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char c);
  CString operator+(const CString& other) const;
  CString operator+(const char* text) const;

  // printf-style into a 1,024-byte buffer; longer results are cut at 1,023 characters.
  static CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // The characters between the old and the new end are not written.
  void SetLength(uint64_t n);
  bool IsEmpty() const { return length == 0; }

  const char* c_str() const { return data; }
  uint64_t GetLength() const { return length; }
  uint64_t GetCapacity() const { return capacity; }

  // Positions are byte offsets; -1 means "not found".
  CString SubString(uint64_t position, int64_t count = kToEnd) const;
  int64_t FindNoCase(const CString& needle) const;
  int64_t FindLastNoCase(const CString& needle) const;
  CString AfterFirst(const CString& needle, bool ignoreCase) const;
  // Through the end of the last occurrence, e.g. the folder part with its separator.
  CString UpToLast(const CString& needle) const;

  void ReplaceChar(char from, char to);
  void Insert(uint32_t position, const CString& text);
  void EraseAt(uint32_t position);
  void MakeUpper();
  void MakeLower();

  // Cuts the text at every ':' into this string's own pieces; empty pieces are
  // dropped. The text itself is not changed.
  void Split();
  int GetPieceCount() const { return pieceCount; }
  const CString& GetPiece(int index) const { return pieces[index]; }

private:
  void Reserve(uint64_t newLength);
  void Assign(const char* text, uint64_t textLength);
  void Append(const char* text, uint64_t textLength);
  void DestroyPieces();

  uint64_t length = 0;
  uint64_t capacity = 0;
  char* data = nullptr;
  int32_t pieceCount = 0;
  CString* pieces = nullptr;
};

} // namespace Ulmara
