# The fox wakes with a little yip.
tone a.wav 0.14 700-1100 sawtooth 0.1
shape s.wav a.wav lowpass 2200
tone b.wav 0.1 900-700 sawtooth 0.08
shape s2.wav b.wav lowpass 2200
at s3.wav s2.wav 0.2
mixdown m.wav s.wav s3.wav
finish m.wav -14
