#pragma once

// Framework callback objects: whoever stores one keeps its own clone, so the
// maker may delete its copy after handing it over.
namespace Ulmara {

template <class R, class... A>
class FunctionBase {
public:
  virtual ~FunctionBase() = default;
  virtual R Invoke(A... args) = 0;
  virtual FunctionBase* Clone() const = 0;
};

// A free function.
template <class R, class... A>
class FunctionFunction final : public FunctionBase<R, A...> {
public:
  using Function = R (*)(A...);

  explicit FunctionFunction(Function function) : m_pfnFunction(function) {}
  R Invoke(A... args) override { return m_pfnFunction(args...); }
  FunctionBase<R, A...>* Clone() const override { return new FunctionFunction(*this); }

private:
  Function m_pfnFunction;
};

// A member function bound to its owner; the owner is not owned.
template <class O, class R, class... A>
class FunctionMember final : public FunctionBase<R, A...> {
public:
  using Member = R (O::*)(A...);

  FunctionMember(O* owner, Member member) : m_pOwner(owner), m_pfnMember(member) {}
  R Invoke(A... args) override { return (m_pOwner->*m_pfnMember)(args...); }
  FunctionBase<R, A...>* Clone() const override { return new FunctionMember(*this); }

private:
  O* m_pOwner;
  Member m_pfnMember;
};

} // namespace Ulmara
