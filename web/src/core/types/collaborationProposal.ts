/** The status of a collaboration proposal. */
export type ProposalAnswer = 'accepted' | 'declined';
export type CollaborationProposalStatus = 'pending' | ProposalAnswer;

/** One proposal between two ideas (`collaborationProposals`), plus its id. */
export interface CollaborationProposal {
  id: string;
  fromIdeaId: string;
  toIdeaId: string;
  proposingIcId: string;
  /** The proposal text, replaced by a follow-up. */
  message: string;
  status: CollaborationProposalStatus;
  /** ISO text: the time of the proposal or of the last follow-up. */
  timestamp: string;
}
