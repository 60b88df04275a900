# A bubble pop: a short upward sweep that closes quickly.
tone a.wav 0.11 260-1100 sine 0.09
shape pop.wav a.wav lowpass 3000 pad 0 0.35 reverb 20 50 40
finish pop.wav
