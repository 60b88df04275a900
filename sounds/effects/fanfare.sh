# The prize fanfare: a quick rising arpeggio (C5 E5 G5) and a warm held C major chord with sparkle.
tone n1.wav 0.16 523.3 triangle 0.12
tone n2.wav 0.16 659.3 triangle 0.12
tone n3.wav 0.16 784.0 triangle 0.12
join arp.wav n1.wav n2.wav n3.wav
tone c1.wav 1.2 523.3 triangle 0.9
tone c2.wav 1.2 659.3 triangle 0.9
tone c3.wav 1.2 784.0 triangle 0.9
tone c4.wav 1.2 1046.5 sine 0.9
mixdown chord.wav c1.wav c2.wav c3.wav c4.wav
shape chordt.wav chord.wav tremolo 6 20
at chord2.wav chordt.wav 0.48
bell s1.wav 0.8 2093.0
bell s2.wav 0.8 2637.0
at s1d.wav s1.wav 0.52
at s2d.wav s2.wav 0.66
mixdown m.wav arp.wav chord2.wav s1d.wav s2d.wav
shape fanfare.wav m.wav lowpass 5000 pad 0 0.35 reverb 35 50 60
finish fanfare.wav
