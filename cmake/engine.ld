/* The PDF engine's code, in a block of its own after ours that starts at the same place of a
   64-byte line whatever the size of our code. The engine's inner loops are short: where one
   straddles a line the processor fetches it in two pieces, and a few bytes more of our code, by
   moving every loop of the engine, made fill-heavy first pages draw a fifth slower. Of the four
   places a 16-byte-aligned block can take on a line, this one drew the corpus's first pages
   fastest. */
SECTIONS
{
  .text.engine : ALIGN(64)
  {
    . = . + 48;
    *libmupdf.a:*(.text .text.*)
    *libmupdf-third.a:*(.text .text.*)
  }
}
INSERT AFTER .text;
