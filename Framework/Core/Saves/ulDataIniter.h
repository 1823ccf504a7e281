#pragma once

namespace Ulmara {

// Writes the default values of one save record. The save module hands it the
// record's block at registration and calls Init once; the block keeps those
// values until a load replaces them.
class CBaseDataIniter {
public:
  virtual ~CBaseDataIniter() = default;
  virtual void SetData(void* block) { m_pData = block; }
  // Fills the remembered block; the answer is the initialiser's own status.
  virtual int Init() = 0;

protected:
  void* m_pData = nullptr;
};

// An initialiser of a record laid out as T.
template <class T>
class CDataIniter : public CBaseDataIniter {
protected:
  T& Data() { return *static_cast<T*>(m_pData); }
};

// Fills a record's block from a loaded block of another size.
class ISaveDataConverter {
public:
  virtual ~ISaveDataConverter() = default;
  virtual void Convert(void* dst, int dstSize, const void* src, int srcSize) = 0;
};

} // namespace Ulmara
