/** Ruvi's answer drawn by its line rules: small headings, bullet lists and paragraphs with bold pieces, all as plain text. */
import { answerBlocks, type TextPiece } from './guideChatRules';

function Pieces({ pieces }: { pieces: TextPiece[] }) {
  return (
    <>
      {pieces.map((piece, index) => (piece.bold ? <strong key={index}>{piece.text}</strong> : <span key={index}>{piece.text}</span>))}
    </>
  );
}

export function AnswerText({ text }: { text: string }) {
  return (
    <div className="space-y-2">
      {answerBlocks(text).map((block, index) => {
        if (block.kind === 'heading') {
          return (
            <h4 key={index} className="text-sm font-bold">
              <Pieces pieces={block.pieces} />
            </h4>
          );
        }
        if (block.kind === 'list') {
          return (
            <ul key={index} className="list-disc space-y-1 pl-5">
              {block.items.map((item, itemIndex) => (
                <li key={itemIndex}>
                  <Pieces pieces={item} />
                </li>
              ))}
            </ul>
          );
        }
        return (
          <p key={index}>
            <Pieces pieces={block.pieces} />
          </p>
        );
      })}
    </div>
  );
}
