// An output that holds what it heard back from its stream until later records come: the table
// beside the records written back keeps each line's rows until the line's mark is known. A line
// end noted while it holds any would name an offset of its stream without them, and recovery,
// cutting the stream back to that offset, would lose them for good.
#ifndef UDCSPLIT_OUTPUT_HELD_BACK_H_
#define UDCSPLIT_OUTPUT_HELD_BACK_H_

namespace udcsplit {

class HeldBack {
 public:
  // Whether it holds anything of the lines heard so far.
  virtual bool HoldsBack() const = 0;

 protected:
  ~HeldBack() = default;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_HELD_BACK_H_
