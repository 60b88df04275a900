# The dress-up room's ambience: a quiet, warm room with a far music-box shimmer (an 8 s loop).
noise b.wav 8 brownnoise 0.6 0.6
shape b2.wav b.wav lowpass 500 vol 0.8
bell n1.wav 1.5 1320
bell n2.wav 1.5 1760
at n1a.wav n1.wav 2.0
at n2a.wav n2.wav 5.5
mixdown m.wav b2.wav n1a.wav n2a.wav
finish m.wav -18
