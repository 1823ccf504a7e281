/*
 * Parses answers from a buffer that may end anywhere: unfinished items sit on an explicit stack
 * instead of in recursive calls, so Parse can stop when input runs out and go on later. Step
 * advances the top item, by reading bytes or by pushing a part it needs first; a finished item is
 * popped and HandOver passes its result to the item below. Values land in targets obtained from
 * the root reviver, which also receives the bytes to digest, without the top-level signature
 * field. An error code stops the parsing until Reset.
 */
#include "Currency/Binary/Reader.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace binary {

namespace {

constexpr int kNumberError = 8;
// Counts the line feed too, so the longest name is 127 characters.
constexpr size_t kNameLimit = 128;
constexpr size_t kInflateArea = 4096;

// Where a value goes that no target wants: it is read in full and dropped, so
// answers with fields this client does not know still pass their checks.
class DiscardedData : public StringProperty, public BufferProperty {
public:
  bool Begin(size_t) override { return true; }
  bool Data(const char*, size_t) override { return true; }
  bool End() override { return true; }
};

// Answers every request with itself or its data sink, so a whole unwanted subtree is consumed at
// any depth. It holds no state, which lets one instance stand in for many values at once.
class DiscardedValue : public Property, public NumberProperty, public ArrayProperty, public Reviver {
public:
  NumberProperty* Number() override { return this; }
  StringProperty* Text() override { return &m_data; }
  BufferProperty* Bytes() override { return &m_data; }
  ArrayProperty* Array() override { return this; }
  Reviver* Object(std::string_view) override { return this; }
  void Set(double) override {}
  bool Begin(size_t) override { return true; }
  Property* Element(size_t) override { return this; }
  Property* At(int) override { return this; }
  Property* Named(std::string_view) override { return this; }
  void End() override {}

private:
  DiscardedData m_data;
};

DiscardedValue g_discarded;

template <typename T>
T* OrDiscarded(T* target)
{
  return target ? target : &g_discarded;
}

// Text and bytes need overloads of their own because g_discarded is not itself such a target; it
// only holds one.
StringProperty* OrDiscarded(StringProperty* target)
{
  return target ? target : g_discarded.Text();
}

BufferProperty* OrDiscarded(BufferProperty* target)
{
  return target ? target : g_discarded.Bytes();
}

// Empties a container and frees its storage, which clear() keeps.
template <typename Container>
void GiveBack(Container& container)
{
  Container().swap(container);
}

} // namespace

Reader::Reader(RootReviver& root) : m_inflater(std::make_unique<z_stream_s>()), m_root(&root), m_numberContext(kNumberError)
{
}

Reader::~Reader()
{
  EndInflate();
}

void Reader::Reset()
{
  // Given back, not only emptied: a refused answer may have grown them far.
  GiveBack(m_stack);
  GiveBack(m_input);
  GiveBack(m_objects);
  GiveBack(m_names);
  GiveBack(m_numbers);
  GiveBack(m_values);
  GiveBack(m_signedNumbers);
  GiveBack(m_data);
  GiveBack(m_arrays);
  GiveBack(m_compressions);
  EndInflate();
  m_error = 0;
  m_numberContext = kNumberError;
  m_pos = m_digestPos = m_mark = 0;
  m_capture = m_completed = false;
}

// Counts reserved room rather than used size, since that is what stays allocated. Memory zlib
// holds for an inflate in progress is not included.
size_t Reader::HeldBytes() const
{
  // A string's own room holds a few bytes without any storage.
  const size_t inPlace = std::string().capacity();
  size_t names = m_names.capacity() * sizeof(std::string);
  for (const std::string& name : m_names)
    names += name.capacity() - inPlace;
  return m_stack.capacity() * sizeof(SEntry) + (m_input.capacity() - inPlace) +
         m_objects.capacity() * sizeof(SObjectEntry) +
         names + m_numbers.capacity() * sizeof(SNumberEntry) + m_values.capacity() * sizeof(SValueEntry) +
         m_signedNumbers.capacity() * sizeof(SSignedEntry) + m_data.capacity() * sizeof(SDataEntry) +
         m_arrays.capacity() * sizeof(SArrayEntry) + m_compressions.capacity() * sizeof(SCompressionEntry);
}

// The stack entry stores the index its data gets in the list of its kind. Both are pushed and
// popped together, so the topmost item of a kind is the last one in its list.
template <typename Entry>
void Reader::Push(Kind kind, std::vector<Entry>& list, Entry entry)
{
  if (m_stack.size() >= kMaxDepth) {
    Fail(21);
    return;
  }
  m_stack.push_back({kind, list.size()});
  list.push_back(std::move(entry));
}

// emptyError is the code reported if no digit comes where this number should start; Parse sets it
// back to kNumberError after the next pop.
void Reader::PushNumber(int emptyError)
{
  m_numberContext = emptyError;
  Push(kNumber, m_numbers, SNumberEntry{});
}

// The result is taken out before the entry is removed, because the parent needs it after the entry
// is gone.
Reader::SFinished Reader::Pop()
{
  const SEntry top = m_stack.back();
  m_stack.pop_back();
  SFinished finished{top.kind, {}};
  switch (top.kind) {
  case kObject: m_objects.pop_back(); break;
  case kName:
    finished.name = std::move(m_names.back());
    m_names.pop_back();
    break;
  case kNumber:
    finished.number = m_numbers.back().value;
    m_numbers.pop_back();
    break;
  case kValue: m_values.pop_back(); break;
  case kSignedNumber: m_signedNumbers.pop_back(); break;
  case kData: m_data.pop_back(); break;
  case kArray: m_arrays.pop_back(); break;
  case kCompression:
    finished.mode = m_compressions.back().mode;
    finished.stored = m_compressions.back().stored;
    m_compressions.pop_back();
    break;
  }
  return finished;
}

bool Reader::Parse()
{
  while (m_error == 0) {
    if (m_stack.empty()) {
      if (m_pos >= m_input.size())
        break;
      if (m_input[m_pos++] != '!') {
        Fail(4);
        break;
      }
      Push(kObject, m_objects, SObjectEntry{});
    }
    if (!Step())
      break;
    // One line feed can finish several items: the end of "+5" completes the number, then the
    // signed number, then the value, and perhaps the object around them. Each HandOver that
    // completes the parent sets m_completed again.
    while (m_completed) {
      m_completed = false;
      SFinished finished = Pop();
      m_numberContext = kNumberError;
      if (!m_stack.empty() && !HandOver(finished))
        return false;
    }
  }
  Compact();
  return true;
}

// Drops the input that is both parsed and digested. While a top-level field may be the signature,
// digesting stops at its "&", so the bytes from there stay buffered. With m_digestPos at 100 and
// m_pos at 130, 100 bytes go and m_pos becomes 30.
void Reader::Compact()
{
  HandDigestUpTo(m_capture ? m_mark : m_pos);
  m_input.erase(0, m_digestPos);
  m_pos -= m_digestPos;
  m_mark = m_mark >= m_digestPos ? m_mark - m_digestPos : 0;
  m_digestPos = 0;
}

void Reader::HandDigestUpTo(size_t end)
{
  // The position only moves forward, so no byte is digested twice.
  if (end <= m_digestPos)
    return;
  m_root->AddDigestBytes(m_input.data() + m_digestPos, end - m_digestPos);
  m_digestPos = end;
}

// False means the input has run out, not an error; the caller returns and the same step is tried
// again later.
bool Reader::Peek(char& byte) const
{
  if (m_pos >= m_input.size())
    return false;
  byte = m_input[m_pos];
  return true;
}

// The result is false on every call, so a step can record the error and leave in one statement.
bool Reader::Fail(int error)
{
  m_error = error;
  return false;
}

void Reader::EndInflate()
{
  // The flag pairs each inflateEnd with one successful inflateInit2, which makes repeated calls
  // harmless.
  if (m_inflating)
    inflateEnd(m_inflater.get());
  m_inflating = false;
}

// False means that more input is needed or, with m_error set, that parsing has failed.
bool Reader::Step()
{
  const SEntry top = m_stack.back();
  switch (top.kind) {
  case kObject: return StepObject(top.index);
  case kName: return StepName(top.index);
  case kNumber: return StepNumber(top.index);
  case kValue: return StepValue(top.index);
  case kSignedNumber: PushNumber(6); return true;
  case kData: return StepData(top.index);
  case kArray: return StepArray(top.index);
  case kCompression:
    // The method name comes first and the stored length second, so the mode tells which of them is
    // still due.
    if (m_compressions[top.index].mode == kModeUnknown)
      Push(kName, m_names, std::string());
    else
      PushNumber(17);
    return true;
  }
  return Fail(1);
}

bool Reader::StepObject(size_t index)
{
  const SObjectEntry object = m_objects[index];
  // A missing reviver means the type line is still to be read, and a negative count that the count
  // line is. Only a top-level object starts without a reviver.
  if (!object.reviver) {
    Push(kName, m_names, std::string());
    return true;
  }
  if (object.count < 0) {
    PushNumber(12);
    return true;
  }
  if (object.count == 0) {
    CompleteObject(*object.reviver, m_stack.size() == 1);
    return true;
  }
  char byte;
  if (!Peek(byte))
    return false;
  if (byte == '&') {
    // The name is not known yet, so the place of the "&" is remembered in case this turns out to
    // be the signature.
    if (m_stack.size() == 1) {
      m_capture = true;
      m_mark = m_pos;
    }
    ++m_pos;
    Push(kName, m_names, std::string());
  } else {
    // object is a copy taken before the increment, so the first unnamed value asks for position 0.
    ++m_objects[index].next;
    Push(kValue, m_values, SValueEntry{OrDiscarded(object.reviver->At(object.next))});
  }
  return true;
}

bool Reader::StepName(size_t index)
{
  const size_t available = m_input.size() - m_pos;
  const char* start = m_input.data() + m_pos;
  const void* lineFeed = std::memchr(start, '\n', std::min(available, kNameLimit));
  // Without a line feed the step waits for more input, until more than kNameLimit bytes are there
  // and the name must be too long.
  if (!lineFeed)
    return available <= kNameLimit ? false : Fail(2);
  const size_t length = static_cast<size_t>(static_cast<const char*>(lineFeed) - start);
  m_names[index].assign(start, length);
  m_pos += length + 1;
  m_completed = true;
  return true;
}

// The digits gather in the entry, so a number may be split over two inputs: "12" and later "3"
// with its line feed give 123. Only whole numbers pass; a "." after a digit is error 9.
bool Reader::StepNumber(size_t index)
{
  SNumberEntry& number = m_numbers[index];
  while (m_pos < m_input.size()) {
    const char byte = m_input[m_pos++];
    if (byte >= '0' && byte <= '9') {
      number.value = number.value * 10 + (byte - '0');
      number.noDigit = false;
      continue;
    }
    if (number.noDigit)
      return Fail(m_numberContext);
    if (byte != '\n')
      return Fail(9);
    m_completed = true;
    return true;
  }
  return false;
}

bool Reader::StepValue(size_t index)
{
  char mark;
  if (!Peek(mark))
    return false;
  Property* property = m_values[index].property;
  switch (mark) {
  case '!': Push(kName, m_names, std::string()); break;
  case '$':
    // One adapter is enough for all texts, because a data item never contains another data item.
    m_textAdapter.Aim(OrDiscarded(property->Text()));
    Push(kData, m_data, SDataEntry{&m_textAdapter});
    break;
  case ':': Push(kData, m_data, SDataEntry{OrDiscarded(property->Bytes())}); break;
  case '+':
  case '-': Push(kSignedNumber, m_signedNumbers, SSignedEntry{OrDiscarded(property->Number()), mark == '+'}); break;
  case '[': Push(kArray, m_arrays, SArrayEntry{OrDiscarded(property->Array())}); break;
  case '_':
    // Nothing is consumed until both bytes are there, so the step can start over from the mark.
    if (m_pos + 1 >= m_input.size())
      return false;
    if (m_input[m_pos + 1] != '\n')
      return Fail(3);
    m_pos += 1;
    property->Null();
    m_completed = true;
    break;
  default: return Fail(10);
  }
  ++m_pos;
  return true;
}

// Reads the header in one of two forms: the length right after the mark, or a line feed, "<", the
// method, the stored length and the full length. Once the full length is known, expected is no
// longer negative and the content follows.
bool Reader::StepData(size_t index)
{
  if (m_data[index].expected >= 0)
    return MoveData(index);
  char byte;
  if (!m_data[index].lineFeedSeen) {
    if (!Peek(byte))
      return false;
    if (byte != '\n') {
      PushNumber(14);
      return true;
    }
    ++m_pos;
    m_data[index].lineFeedSeen = true;
  }
  if (m_data[index].mode == kModeUnknown) {
    if (!Peek(byte))
      return false;
    if (byte == '<') {
      ++m_pos;
      Push(kCompression, m_compressions, SCompressionEntry{});
      return true;
    }
  }
  PushNumber(14);
  return true;
}

// Moves the content to its target in pieces. stored counts the bytes still to come from the input,
// expected those still owed to the target; for deflated data the two differ, and both must reach
// 0.
bool Reader::MoveData(size_t index)
{
  for (;;) {
    SDataEntry& data = m_data[index];
    const size_t available = m_input.size() - m_pos;
    const size_t chunk = std::min(static_cast<size_t>(data.stored), available);
    if (chunk == 0) {
      // An empty chunk means either that the input has run out or that all stored bytes are used;
      // only the second goes on to the closing checks.
      if (data.stored > 0)
        return false;
      // The stored bytes are used up, but the deflate stream has not reported its end.
      if (m_inflating) {
        EndInflate();
        return Fail(16);
      }
      if (data.expected > 0)
        return Fail(18);
      char byte;
      if (!Peek(byte))
        return false;
      ++m_pos;
      if (byte != '\n')
        return Fail(3);
      data.target->End();
      m_completed = true;
      return true;
    }
    const char* in = m_input.data() + m_pos;
    if (data.mode == kModePlain) {
      // Possible with the "raw" form, whose stored length is given separately from the full one.
      if (static_cast<int64_t>(chunk) > data.expected)
        return Fail(18);
      if (!data.target->Data(in, chunk))
        return Fail(kRefusedByTarget);
      data.expected -= static_cast<int64_t>(chunk);
      data.stored -= static_cast<int64_t>(chunk);
      m_pos += chunk;
      continue;
    }
    unsigned char out[kInflateArea];
    z_stream_s& stream = *m_inflater;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    stream.avail_in = static_cast<uInt>(chunk);
    stream.next_out = out;
    stream.avail_out = sizeof out;
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const size_t used = chunk - stream.avail_in;
    const size_t made = sizeof out - stream.avail_out;
    if (result != Z_OK && result != Z_STREAM_END) {
      EndInflate();
      return Fail(16);
    }
    if (used == 0 && made == 0) {
      if (chunk < static_cast<size_t>(data.stored))
        return false;
      EndInflate();
      return Fail(16);
    }
    if (made > 0) {
      // Checked before delivery, so the target never gets more than was declared. With 5000
      // declared and 4096 delivered, a next piece of over 904 bytes is refused.
      if (static_cast<int64_t>(made) > data.expected) {
        EndInflate();
        return Fail(18);
      }
      if (!data.target->Data(reinterpret_cast<const char*>(out), made)) {
        EndInflate();
        return Fail(kRefusedByTarget);
      }
      data.expected -= static_cast<int64_t>(made);
    }
    data.stored -= static_cast<int64_t>(used);
    m_pos += used;
    // The end of the stream must fall on the last stored byte; anything left over is an error.
    if (result == Z_STREAM_END) {
      EndInflate();
      if (data.stored > 0)
        return Fail(16);
    }
  }
}

bool Reader::StepArray(size_t index)
{
  SArrayEntry& array = m_arrays[index];
  if (array.count < 0) {
    PushNumber(15);
    return true;
  }
  // An empty array ends here at once, with no element asked for.
  if (array.next == array.count) {
    array.target->End();
    m_completed = true;
    return true;
  }
  // The value entry stays on the stack until the element is complete, so each index is asked for
  // once, however often the input runs out.
  Property* element = OrDiscarded(array.target->Element(static_cast<size_t>(array.next)));
  Push(kValue, m_values, SValueEntry{element});
  return true;
}

bool Reader::HandOver(SFinished& finished)
{
  const SEntry parent = m_stack.back();
  switch (parent.kind) {
  case kObject: return HandToObject(parent.index, finished);
  case kValue:
    // A name here is the type after "!" and opens an object; anything else is the finished value
    // itself.
    if (finished.kind != kName) {
      m_completed = true;
      return true;
    }
    if (finished.name.empty())
      return Fail(11);
    Push(kObject, m_objects,
         SObjectEntry{-1, 0, OrDiscarded(m_values[parent.index].property->Object(finished.name))});
    return true;
  case kSignedNumber: {
    const SSignedEntry& number = m_signedNumbers[parent.index];
    number.target->Set(number.plus ? finished.number : -finished.number);
    m_completed = true;
    return true;
  }
  case kData: return HandToData(parent.index, finished);
  case kArray: {
    SArrayEntry& array = m_arrays[parent.index];
    // Before the count is known the finished item must be the count; afterwards each one is an
    // element.
    if (array.count >= 0) {
      ++array.next;
      return true;
    }
    if (finished.kind != kNumber)
      return Fail(1);
    // Checked before the conversion, so an oversized count never reaches the target.
    if (finished.number > kMaxCount)
      return Fail(20);
    array.count = static_cast<int64_t>(finished.number);
    if (!array.target->Begin(static_cast<size_t>(array.count)))
      return Fail(kRefusedByTarget);
    return true;
  }
  case kCompression: return HandToCompression(parent.index, finished);
  case kName:
  case kNumber: break;
  }
  return Fail(1);
}

bool Reader::HandToObject(size_t index, SFinished& finished)
{
  SObjectEntry& object = m_objects[index];
  const bool topLevel = m_stack.size() == 1;
  if (!object.reviver) {
    // Lines of a top-level object of an unknown type are passed over until
    // a known type name comes.
    if (finished.kind != kName)
      return Fail(1);
    if (finished.name.empty())
      return Fail(11);
    object.reviver = m_root->ForType(finished.name);
    return true;
  }
  if (object.count < 0) {
    if (finished.kind != kNumber)
      return Fail(1);
    if (finished.number > kMaxCount)
      return Fail(20);
    object.count = static_cast<int>(finished.number);
  } else if (finished.kind == kName) {
    if (finished.name.empty())
      return Fail(13);
    // For the signature, the bytes before its "&" are digested now and m_capture stays set until
    // its value is complete. For any other field it is cleared, and the bytes from the "&" on are
    // digested like the rest.
    if (topLevel) {
      if (finished.name == "signature")
        HandDigestUpTo(m_mark);
      else
        m_capture = false;
    }
    Reviver* reviver = object.reviver;
    Push(kValue, m_values, SValueEntry{OrDiscarded(reviver->Named(finished.name))});
    return true;
  } else {
    // Only a finished value lowers the count; a name does not, so a named field counts once.
    --object.count;
    if (topLevel && m_capture) {
      // The signature field, from its "&" to its last line feed, is skipped.
      m_digestPos = m_pos;
      m_capture = false;
    }
  }
  // Also reached right after a count of 0 was read, which completes an empty object.
  if (object.count == 0)
    CompleteObject(*object.reviver, topLevel);
  return true;
}

void Reader::CompleteObject(Reviver& reviver, bool topLevel)
{
  // The last bytes must be digested before End runs, so that the reviver finds the digest input
  // complete.
  if (topLevel)
    HandDigestUpTo(m_pos);
  reviver.End();
  m_completed = true;
}

bool Reader::HandToData(size_t index, const SFinished& finished)
{
  SDataEntry& data = m_data[index];
  if (data.expected >= 0)
    return Fail(1);
  // A compression header gives only the mode and stored length; the full length still follows, so
  // expected stays negative.
  if (finished.kind == kCompression) {
    data.mode = finished.mode;
    data.stored = finished.stored;
    return true;
  }
  if (finished.kind != kNumber)
    return Fail(1);
  if (finished.number > kMaxLength)
    return Fail(20);
  data.expected = static_cast<int64_t>(finished.number);
  // Without a compression header the bytes are stored as they are, so both lengths are the same.
  if (data.mode == kModeUnknown) {
    data.mode = kModePlain;
    data.stored = data.expected;
  }
  // Refused from the declared length, before a compressed value inflates.
  if (!data.target->Begin(static_cast<size_t>(data.expected))) {
    EndInflate();
    return Fail(kRefusedByTarget);
  }
  return true;
}

bool Reader::HandToCompression(size_t index, const SFinished& finished)
{
  SCompressionEntry& compression = m_compressions[index];
  // A known mode means the method name was read, so this item must be the stored length, which
  // completes the header.
  if (compression.mode != kModeUnknown) {
    if (finished.kind != kNumber)
      return Fail(1);
    if (finished.number > kMaxLength)
      return Fail(20);
    compression.stored = static_cast<int64_t>(finished.number);
    m_completed = true;
    return true;
  }
  if (finished.kind != kName)
    return Fail(1);
  if (finished.name == "raw") {
    compression.mode = kModePlain;
    return true;
  }
  if (finished.name != "deflate")
    return Fail(19);
  *m_inflater = z_stream_s{};
  // -15 reads raw deflate data without a zlib header, matching what Builder writes.
  if (inflateInit2(m_inflater.get(), -15) != Z_OK)
    return Fail(16);
  // Set only after the init succeeded, so EndInflate never ends a stream that was not started.
  m_inflating = true;
  compression.mode = kModeDeflate;
  return true;
}

} // namespace binary
