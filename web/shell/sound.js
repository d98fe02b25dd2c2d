// The game's sound on the browser's audio thread. The page sends blocks of the game's mix
// (interleaved stereo samples); the processor plays them in order and asks for the next block as
// it starts one, so at most one block waits beside the one playing. When none has come (the page
// was busy) it plays silence until one does.
class GameSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.at = 0; // frame of blocks[0] playing next
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length; ++i) {
      const block = this.blocks[0];
      if (!block) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      if (this.at === 0) this.port.postMessage(0);
      left[i] = block[2 * this.at];
      right[i] = block[2 * this.at + 1];
      if (2 * ++this.at >= block.length) {
        this.blocks.shift();
        this.at = 0;
      }
    }
    return true;
  }
}

registerProcessor("game-sound", GameSound);
