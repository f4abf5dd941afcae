// Loads a vector file with $readmemh, as a bus functional model does, and
// checks its frame: the format word, the word count against header word 4,
// the two addresses of the header and the checksum of the body words.
//   vvp vector_reader.vvp +vectors=FILE +checksum=HEX
module vector_reader;
  localparam MAXWORDS = 65536;
  localparam [31:0] FORMAT = 32'h00160017;

  reg [31:0] mem [0:MAXWORDS-1];
  reg [8*1024-1:0] path;
  reg [31:0] expected_sum;
  reg [31:0] sum;
  integer count;
  integer i;
  integer errors;

  task check(input ok, input [8*64-1:0] what);
    if (ok !== 1'b1) begin
      $display("FAIL: %0s", what);
      errors = errors + 1;
    end
  endtask

  initial begin
    errors = 0;
    if (!$value$plusargs("vectors=%s", path) || !$value$plusargs("checksum=%h", expected_sum)) begin
      $display("FAIL: usage: +vectors=FILE +checksum=HEX");
      $finish;
    end
    for (i = 0; i < MAXWORDS; i = i + 1)
      mem[i] = 32'bx;
    $readmemh(path, mem);

    // The words stand one a line from address 0 on: the first unset
    // address is the word count, and nothing may follow it.
    count = 0;
    while (count < MAXWORDS && mem[count] !== 32'bx)
      count = count + 1;
    for (i = count; i < MAXWORDS; i = i + 1)
      check(mem[i] === 32'bx, "a word stands after a gap");

    check(count > 5, "no body after the five header words");
    check(mem[0] === FORMAT, "header word 0 is not the format word");
    check(mem[4] === count, "header word 4 differs from the word count");
    check(mem[1] >= 5 && mem[1] < count, "entry address outside the body");
    check(mem[2] >= 5 && mem[2] < count, "file-name table address outside the body");

    sum = 0;
    for (i = 5; i < count; i = i + 1)
      sum = sum + mem[i];
    check(sum === expected_sum, "body checksum differs from the compiler's");

    $display("words %0d entry %08x filenames %08x globals %0d checksum %08x",
             count, mem[1], mem[2], mem[3], sum);
    if (errors == 0)
      $display("vector file ok");
    $finish;
  end
endmodule
