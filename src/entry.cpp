// entry.cpp - the static program's entry point: its writable data in one
// call, before the C library's start code relocates and uses it.
//
// A static position-independent program relocates itself before main,
// writing nearly every page of its relocated tables; its data and bss are
// written by the start code and the constructors that follow. Each first
// write to such a page is a page fault of its own, which on a virtual
// machine costs some ten microseconds, mostly the trap itself. Asking the
// kernel to make the whole writable span present in one madvise
// (MADV_POPULATE_WRITE, Linux 5.14) does the same work for about half of
// that per page. A kernel that does not know the request refuses it with
// EINVAL and the pages fault in one by one as before: the result of the
// call is not looked at.
//
// Linked only into the static x86-64 program (see CMakeLists.txt, which
// makes vw_entry the entry point). It runs before anything is relocated,
// so it uses no address but its own code's neighbours, reached relative to
// the instruction pointer, and it leaves the stack and every register the
// C library's _start reads as the kernel set them.
#if defined(__x86_64__) && defined(__linux__)

asm(R"(
    .text
    .globl vw_entry
    .type vw_entry, @function
vw_entry:
    mov     %rdx, %r12                      # _start's exit routine (0 from exec)
    lea     __init_array_start(%rip), %rdi  # the writable segment's first table
    and     $-4096, %rdi
    lea     _end+4095(%rip), %rsi           # the end of bss
    and     $-4096, %rsi
    sub     %rdi, %rsi
    mov     $23, %edx                       # MADV_POPULATE_WRITE
    mov     $28, %eax                       # madvise
    syscall
    mov     %r12, %rdx
    xor     %r12d, %r12d
    jmp     _start
    .size vw_entry, .-vw_entry
)");

#endif
