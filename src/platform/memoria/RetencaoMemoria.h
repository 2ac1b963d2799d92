#pragma once
// How the process keeps the memory it frees. By default the allocator hands
// freed memory back to the system as soon as a little of it sits unused at the
// top of the heap, and serves blocks of 128 KiB and more with pages of their
// own; the next document then takes the same memory back one page fault at a
// time. Every document the program reads, signs, validates and sends goes
// through that cycle, and on a virtual machine a page fault costs more than
// the rest of the work of a small document. The program therefore keeps freed
// memory for its next use; the user's "free memory" action still returns it.
namespace platform::memoria {

// Called once at the start of a process, before it allocates much: large blocks
// come from the heap (up to 32 MiB), and up to 64 MiB of freed memory stay with
// the process.
void ReterMemoriaLiberada();

}  // namespace platform::memoria
